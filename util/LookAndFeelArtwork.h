#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

namespace ux::artwork
{
/** One path in the framework's binary path stream format (juce::Path::loadPathFromData). */
struct PathData
{
    const unsigned char* data;
    std::size_t size;
};

/** A gradient of two or three colours; the middle colour is absent when midPosition is 0. */
struct GradientData
{
    juce::uint32 colour1;
    juce::uint32 colour2;
    juce::uint32 colour3;
    float midPosition;
    float x1, y1, x2, y2;
    bool radial;
};

/** The knob's 19 paths, in the order of ux::LookAndFeel::KnobShapes' members. */
constexpr int knobPathCount = 19;
/** The knob's 13 gradients, in the order of ux::LookAndFeel::KnobShapes' members. */
constexpr int knobGradientCount = 13;

extern const PathData knobPaths[knobPathCount];
extern const GradientData knobGradients[knobGradientCount];

/** The three stacked background shapes of a title-bar button, in one coordinate space. */
extern const unsigned char buttonLayer1Data[];
extern const std::size_t buttonLayer1DataSize;
extern const unsigned char buttonLayer2Data[];
extern const std::size_t buttonLayer2DataSize;
extern const unsigned char buttonLayer3Data[];
extern const std::size_t buttonLayer3DataSize;

/** The tick of a tick box, in the button shapes' square. */
extern const unsigned char tickShapeData[];
extern const std::size_t tickShapeDataSize;

/** Builds a gradient from its table entry. */
inline juce::ColourGradient makeGradient (const GradientData& d)
{
    juce::ColourGradient gradient (juce::Colour (d.colour1),
                                   d.x1,
                                   d.y1,
                                   juce::Colour (d.colour2),
                                   d.x2,
                                   d.y2,
                                   d.radial);
    if (d.midPosition > 0.0f)
        gradient.addColour (d.midPosition, juce::Colour (d.colour3));
    return gradient;
}

/** Builds a path from its stream data. */
inline juce::Path makePath (const unsigned char* data, std::size_t size)
{
    juce::Path path;
    path.loadPathFromData (data, size);
    return path;
}
} // namespace ux::artwork
