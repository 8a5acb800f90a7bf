#pragma once

#include <juce_graphics/juce_graphics.h>

namespace edgraphic
{
/** The product's colours. */
namespace palette
{
const juce::Colour background{ 0xff323e44 };
const juce::Colour active{ 0xff76b1c5 };
const juce::Colour inactive{ 0xffb3b3b3 };
const juce::Colour inactiveDark{ 0xff808080 };
const juce::Colour bypass{ 0xffff0000 };
const juce::Colour bright{ 0xffffffff };
} // namespace palette

/** Filled shapes for the document, which holds no strokes: every line is written as the outline
    it covers. */
namespace shapes
{
juce::Path disc (juce::Point<float> centre, float radius);

/** A ring whose outer edge has the given radius. */
juce::Path ring (juce::Point<float> centre, float outerRadius, float width);

/** The outline of a stroke along a path, with rounded ends and joints. */
juce::Path stroke (const juce::Path& centreLine, float width);

juce::Path line (juce::Point<float> from, juce::Point<float> to, float width);

juce::Path roundedRectangle (juce::Rectangle<float> area, float cornerRadius);

/** A rounded frame whose outer edge is the given rectangle. */
juce::Path roundedFrame (juce::Rectangle<float> area, float cornerRadius, float width);

/** The power symbol: an open ring with a bar through its gap, strokes of the given width. */
juce::Path powerSymbol (juce::Point<float> centre, float radius, float width);
} // namespace shapes
} // namespace edgraphic
