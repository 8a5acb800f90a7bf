#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

namespace edgraphic
{
/** The box the editor stretches the curve's bounds onto, in window pixels. The curve is drawn
    to fill it exactly, so the animated curve lies where the document's own drawing lies. */
const juce::Rectangle<float> curveBox{ 140.0f, 55.0f, 520.0f, 88.0f };

/** The correction curve in window pixels: the filled outlines of two strokes 2 pixels wide. The
    first rises at 45 degrees from the box's lower left corner to its top edge and runs along it
    to a rounded end; the second runs along the top edge to the box's right edge, with rounded
    ends. Its bounds, control points included, are the curve box. */
juce::Path correctionCurve();

/** The curve block the editor paints from: the curve in the document's user space, in JUCE's
    binary path format (`juce::Path::writePathToStream`), followed by two zero bytes. */
juce::MemoryBlock encodeCurveBlock (const juce::Path& userSpaceCurve);
} // namespace edgraphic
