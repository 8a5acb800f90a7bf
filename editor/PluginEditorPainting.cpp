// The editor's painting: the graphic, and on the main screen the correction curve, whose colour
// sweeps from grey to blue and back when processing starts or stops.

#include "editor/EditorPalette.h"
#include "editor/EditorResources.h"
#include "editor/PluginEditor.h"

#include <cmath>

namespace
{
// Where the curve is drawn, in window pixels; the curve's path is stretched onto this box.
const juce::Rectangle<float> curveBox{ 140.0f, 55.0f, 520.0f, 88.0f };

// Length of the band from blue through white to grey, along the box's rising diagonal.
constexpr float bandLength = 80.0f;

// Curve states per second: a sweep from one colour to the other takes half a second.
constexpr float animationSpeed = 2.0f;

constexpr double millisecondsPerSecond = 1000.0;

juce::Path loadCurvePath()
{
    const auto block = EditorResources::curvePath();
    juce::Path path;

    if (block.data != nullptr)
        path.loadPathFromData (block.data, block.size);

    return path;
}
} // namespace

void PluginEditor::paint (juce::Graphics& g)
{
    g.fillAll (EditorPalette::background);

    if (svgDrawable != nullptr)
        svgDrawable->drawWithin (g,
                                 getLocalBounds().toFloat(),
                                 juce::RectanglePlacement::centred,
                                 1.0f);

    if (mainContent == nullptr || ! mainContent->isVisible())
        return;

    const auto t = animationValue();

    if (t == animationTo)
        stopTimer();

    paintCurve (g, t);
}

void PluginEditor::timerCallback() { repaint(); }

float PluginEditor::animationValue() const
{
    const auto now = juce::Time::getMillisecondCounterHiRes() / millisecondsPerSecond;
    const auto elapsed = static_cast<float> (now - animationStartTime);
    const auto u = animationSpeed * elapsed;
    const auto t = (1.0f - u) * animationFrom + u * animationTo;
    return juce::jlimit (0.0f, 1.0f, t);
}

void PluginEditor::paintCurve (juce::Graphics& g, float t) const
{
    auto curve = loadCurvePath();
    const auto bounds = curve.getBounds();

    if (curve.isEmpty() || bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f)
        return;

    // The gradient runs along the box's rising diagonal. Its blue end moves from a band's
    // length before the lower left corner (all grey) to the upper right corner (all blue).
    const auto diagonalScale = bandLength / std::hypot (curveBox.getWidth(), curveBox.getHeight());
    const juce::Point<float> band{ curveBox.getWidth() * diagonalScale,
                                   -curveBox.getHeight() * diagonalScale };
    const auto start = curveBox.getBottomLeft() - band;
    const auto end = curveBox.getTopRight();
    const auto blueEnd = start + (end - start) * t;
    const auto greyEnd = blueEnd + band;

    juce::ColourGradient gradient (EditorPalette::active,
                                   blueEnd,
                                   EditorPalette::inactive,
                                   greyEnd,
                                   false);
    gradient.addColour (0.5, EditorPalette::white);

    const auto placement = juce::AffineTransform::translation (-bounds.getX(), -bounds.getY())
                               .scaled (curveBox.getWidth() / bounds.getWidth(),
                                        curveBox.getHeight() / bounds.getHeight())
                               .translated (curveBox.getX(), curveBox.getY());

    g.setGradientFill (gradient);
    g.fillPath (curve, placement);
}
