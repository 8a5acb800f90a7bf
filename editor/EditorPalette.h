#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor's colours, shared by its graphic's controls and its own painting. */
namespace EditorPalette
{
inline const juce::Colour background{ 0xff323e44 };
inline const juce::Colour active{ 0xff76b1c5 };
inline const juce::Colour inactive{ 0xff808080 };
inline const juce::Colour outline{ 0xffb3b3b3 };
inline const juce::Colour white{ 0xffffffff };
inline const juce::Colour black{ 0xff000000 };
inline const juce::Colour transparent{ 0x00000000 };
} // namespace EditorPalette
