#include "tools/editor-graphic-generator/CorrectionCurve.h"

#include <cmath>

namespace edgraphic
{
namespace
{
constexpr float halfWidth = 1.0f;
constexpr float degrees = juce::MathConstants<float>::pi / 180.0f;

// The rising stroke's rounded start sits in the box's lower left corner; the turn onto the top
// edge keeps the 45-degree rise; the gap between the strokes leaves room for the caption.
constexpr float riseStartX = 141.0f;
constexpr float riseStartY = 142.0f;
constexpr float topY = 56.0f;
constexpr float firstRunEndX = 323.0f;
constexpr float secondRunStartX = 562.0f;
constexpr float secondRunEndX = 659.0f;

juce::Point<float> onCircle (juce::Point<float> centre, float angle)
{
    return centre + juce::Point<float> (std::cos (angle), std::sin (angle)) * halfWidth;
}

/** A circular arc around centre from one angle to the other (screen angles: y down), as one
    cubic segment, appended to a path whose current point is the arc's start. Arcs are kept to
    at most a quarter turn and split at the axes, so that no control point lies outside the
    circle's bounding box. */
void arcTo (juce::Path& path, juce::Point<float> centre, float from, float to)
{
    const auto k = 4.0f / 3.0f * std::tan ((to - from) / 4.0f) * halfWidth;
    const auto start = onCircle (centre, from);
    const auto end = onCircle (centre, to);
    const juce::Point<float> startTangent (-std::sin (from), std::cos (from));
    const juce::Point<float> endTangent (-std::sin (to), std::cos (to));
    const auto c1 = start + startTangent * k;
    const auto c2 = end - endTangent * k;
    path.cubicTo (c1, c2, end);
}

void addRisingStroke (juce::Path& path)
{
    const juce::Point<float> start (riseStartX, riseStartY);
    const juce::Point<float> end (firstRunEndX, topY);
    const auto sqrt2 = std::sqrt (2.0f);

    // The stroke's centre line satisfies x + y = riseStartX + riseStartY while rising; its two
    // edges are that line moved by half the width either way.
    const auto diagonal = riseStartX + riseStartY;
    const auto outerCorner =
        juce::Point<float> (diagonal - halfWidth * sqrt2 - (topY - halfWidth), topY - halfWidth);
    const auto innerCorner =
        juce::Point<float> (diagonal + halfWidth * sqrt2 - (topY + halfWidth), topY + halfWidth);

    path.startNewSubPath (onCircle (start, 225.0f * degrees));
    path.lineTo (outerCorner);
    path.lineTo (end.x, topY - halfWidth);
    arcTo (path, end, -90.0f * degrees, 0.0f);
    arcTo (path, end, 0.0f, 90.0f * degrees);
    path.lineTo (innerCorner);
    path.lineTo (onCircle (start, 45.0f * degrees));
    arcTo (path, start, 45.0f * degrees, 90.0f * degrees);
    arcTo (path, start, 90.0f * degrees, 180.0f * degrees);
    arcTo (path, start, 180.0f * degrees, 225.0f * degrees);
    path.closeSubPath();
}

void addLevelStroke (juce::Path& path)
{
    const juce::Point<float> start (secondRunStartX, topY);
    const juce::Point<float> end (secondRunEndX, topY);

    path.startNewSubPath (start.x, topY - halfWidth);
    path.lineTo (end.x, topY - halfWidth);
    arcTo (path, end, -90.0f * degrees, 0.0f);
    arcTo (path, end, 0.0f, 90.0f * degrees);
    path.lineTo (start.x, topY + halfWidth);
    arcTo (path, start, 90.0f * degrees, 180.0f * degrees);
    arcTo (path, start, 180.0f * degrees, 270.0f * degrees);
    path.closeSubPath();
}
} // namespace

juce::Path correctionCurve()
{
    juce::Path curve;
    addRisingStroke (curve);
    addLevelStroke (curve);
    return curve;
}

juce::MemoryBlock encodeCurveBlock (const juce::Path& userSpaceCurve)
{
    juce::MemoryOutputStream stream;
    userSpaceCurve.writePathToStream (stream);
    // Two zero bytes close the block after the path's end marker, which the reader never reaches.
    stream.writeByte (0);
    stream.writeByte (0);
    return stream.getMemoryBlock();
}
} // namespace edgraphic
