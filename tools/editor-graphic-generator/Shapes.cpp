/*
 * Builds the filled outlines the document is made of, since it holds no strokes. Rings and frames
 * are two nested contours filled even-odd, so the inner contour becomes a hole; lines and arcs are
 * turned into outlines by JUCE's stroker with curved joints and rounded ends.
 */
#include "tools/editor-graphic-generator/Shapes.h"

namespace edgraphic::shapes
{
namespace
{
// The power symbol's ring leaves this much of a turn open around the bar, either side.
constexpr float powerGapRadians = 0.7f;
constexpr float powerBarTop = 1.25f;
constexpr float powerBarBottom = 0.15f;
} // namespace

juce::Path disc (juce::Point<float> centre, float radius)
{
    juce::Path path;
    path.addEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
    return path;
}

juce::Path ring (juce::Point<float> centre, float outerRadius, float width)
{
    auto path = disc (centre, outerRadius);
    path.addPath (disc (centre, outerRadius - width));
    // Even-odd filling leaves the inner disc empty: an outer radius of 6 and width of 1.25 leave a
    // hole of radius 4.75.
    path.setUsingNonZeroWinding (false);
    return path;
}

juce::Path stroke (const juce::Path& centreLine, float width)
{
    juce::Path outline;
    juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, centreLine);
    return outline;
}

juce::Path line (juce::Point<float> from, juce::Point<float> to, float width)
{
    juce::Path centreLine;
    centreLine.startNewSubPath (from);
    centreLine.lineTo (to);
    return stroke (centreLine, width);
}

juce::Path roundedRectangle (juce::Rectangle<float> area, float cornerRadius)
{
    juce::Path path;
    path.addRoundedRectangle (area, cornerRadius);
    return path;
}

juce::Path roundedFrame (juce::Rectangle<float> area, float cornerRadius, float width)
{
    auto path = roundedRectangle (area, cornerRadius);
    // The inner rectangle shrinks by the width on every side and its corner radius by the same
    // amount, never below 0: the bypass track of 24 by 12 with radius 6 and width 1.25 leaves a
    // hole of 21.5 by 9.5 with radius 4.75.
    path.addPath (roundedRectangle (area.reduced (width), juce::jmax (0.0f, cornerRadius - width)));
    path.setUsingNonZeroWinding (false);
    return path;
}

juce::Path powerSymbol (juce::Point<float> centre, float radius, float width)
{
    juce::Path centreLines;
    // JUCE measures arc angles clockwise from twelve o'clock, so the ring runs from 0.7 to 2 pi
    // minus 0.7 radians and leaves a gap of 1.4 radians centred on the top.
    centreLines.addCentredArc (centre.x,
                               centre.y,
                               radius,
                               radius,
                               0.0f,
                               powerGapRadians,
                               juce::MathConstants<float>::twoPi - powerGapRadians,
                               true);
    auto symbol = stroke (centreLines, width);
    // The bar runs from 1.25 radii to 0.15 radii above the centre: at radius 8.5, from 10.6 to 1.3
    // pixels above it, reaching past the ring through its gap.
    symbol.addPath (line ({ centre.x, centre.y - powerBarTop * radius },
                          { centre.x, centre.y - powerBarBottom * radius },
                          width));
    return symbol;
}
} // namespace edgraphic::shapes
