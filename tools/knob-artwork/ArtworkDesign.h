#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace artwork_design
{
/** A designed path with the name of its data block. */
struct NamedPath
{
    juce::String name;
    juce::Path path;
};

/** A designed gradient; midPosition 0 means two colours only. */
struct Gradient
{
    juce::String name;
    juce::uint32 colour1;
    juce::uint32 colour2;
    juce::uint32 colour3;
    float midPosition;
    juce::Point<float> from;
    juce::Point<float> to;
    bool radial;
};

/** The knob's 19 paths in the 48-unit design space, in the look and feel's member order. */
std::vector<NamedPath> designKnobPaths();

/** The knob's 13 gradients, in the look and feel's member order. */
std::vector<Gradient> designKnobGradients();

/** The three title-bar button layers and the tick, in one 100-unit square. */
std::vector<NamedPath> designButtonShapes();

/** The C++ source of util/LookAndFeelArtwork.cpp, byte for byte. */
juce::String generateArtworkSource();
} // namespace artwork_design
