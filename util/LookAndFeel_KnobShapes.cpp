/*
 * Loads the knob artwork from the artwork tables and draws it in its 48-unit design space about
 * the pivot. The constructor reads the tables by index in member order, so the members, the tables
 * and the counts in LookAndFeelArtwork.h must agree. fillInWedge cuts the value arc and the rest
 * track out of their full rings by angle. The body is drawn unturned, and the cap is turned by the
 * value angle.
 */
#include "util/LookAndFeel_KnobShapes.h"

#include "util/LookAndFeelArtwork.h"

namespace ux
{
namespace
{
constexpr juce::uint32 restColour = 0xff818181;
constexpr juce::uint32 trackColour = 0xff4e4e4e;
constexpr juce::uint32 accentColour1 = 0xfff2993d;
constexpr juce::uint32 accentColour2 = 0xffb41e40;
constexpr float highlightAlpha = 0.33f;

// The wedges reach far beyond the artwork, so that they cut only by angle.
constexpr float wedgeRadius = 200.0f;

// Angle of the cap relative to its design: the design is the minimum, at 5π/4.
constexpr double capTurnOffset = 3.0 * juce::MathConstants<double>::pi / 4.0;

// Reads the artwork tables by index; the index must stay below knobPathCount or knobGradientCount.
juce::Path path (int index)
{
    const auto& d = artwork::knobPaths[index];
    return artwork::makePath (d.data, d.size);
}

juce::ColourGradient gradient (int index)
{
    return artwork::makeGradient (artwork::knobGradients[index]);
}
} // namespace

LookAndFeel::KnobShapes::KnobShapes()
    : trackPath (path (0))
    , restPath (path (1))
    , valueGradient (gradient (0))
    , valuePath (path (2))
    , bodyGradient1 (gradient (1))
    , bodyPath1 (path (3))
    , bodyGradient2 (gradient (2))
    , bodyPath2 (path (4))
    , bodyGradient3 (gradient (3))
    , bodyPath3 (path (5))
    , bodyGradient4 (gradient (4))
    , bodyPath4 (path (6))
    , capGradient1 (gradient (5))
    , capPath1 (path (7))
    , capGradient2 (gradient (6))
    , capPath2 (path (8))
    , capGradient3 (gradient (7))
    , capPath3 (path (9))
    , capGradient4 (gradient (8))
    , capPath4 (path (10))
    , capGradient5 (gradient (9))
    , capPath5 (path (11))
    , capGradient6 (gradient (10))
    , capPath6 (path (12))
    , capAccentPath1 (path (13))
    , capAccentPath2 (path (14))
    , capGradient7 (gradient (11))
    , capPath7 (path (15))
    , capHighlightPath1 (path (16))
    , capGradient8 (gradient (12))
    , capPath8 (path (17))
    , capHighlightPath2 (path (18))
{
}

// The wedge is a pie with no hole, centred on the pivot. The shape is filled with whatever fill
// the caller set.
void LookAndFeel::KnobShapes::fillInWedge (juce::Graphics& g,
                                           const juce::Path& shape,
                                           float fromAngle,
                                           float toAngle) const
{
    juce::Path wedge;
    wedge.addPieSegment (pivotX - wedgeRadius,
                         pivotY - wedgeRadius,
                         2.0f * wedgeRadius,
                         2.0f * wedgeRadius,
                         fromAngle,
                         toAngle,
                         0.0f);

    // Restores the clip on return, so the wedge does not cut what is drawn after this call.
    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (wedge);
    g.fillPath (shape);
}

void LookAndFeel::KnobShapes::drawRotaryValueArc (juce::Graphics& g,
                                                  float fromAngle,
                                                  float toAngle) const
{
    g.setGradientFill (valueGradient);
    fillInWedge (g, valuePath, fromAngle, toAngle);

    g.setColour (juce::Colour (restColour));
    // The rest wedge runs from the value's end round to the start plus a full turn, which covers
    // the rest of the circle. For from 1.0 and to 3.0 it spans 3.0 to about 7.28 radians.
    const auto restEnd = (float) ((double) fromAngle + juce::MathConstants<double>::twoPi);
    fillInWedge (g, restPath, toAngle, restEnd);

    // The track is drawn whole, with no wedge, over both arcs.
    g.setColour (juce::Colour (trackColour));
    g.fillPath (trackPath);
}

void LookAndFeel::KnobShapes::drawRotaryBody (juce::Graphics& g) const
{
    // Later layers are painted over earlier ones.
    const std::pair<const juce::ColourGradient*, const juce::Path*> layers[] = {
        { &bodyGradient1, &bodyPath1 },
        { &bodyGradient2, &bodyPath2 },
        { &bodyGradient3, &bodyPath3 },
        { &bodyGradient4, &bodyPath4 },
    };

    for (const auto& [fill, shape] : layers)
    {
        g.setGradientFill (*fill);
        g.fillPath (*shape);
    }
}

void LookAndFeel::KnobShapes::drawRotaryPointer (juce::Graphics& g, float angle) const
{
    // At the minimum angle of 5π/4 the offset brings the total to 2π, so the cap is drawn exactly
    // as designed. Larger angles turn it clockwise from there.
    const auto turn =
        juce::AffineTransform::rotation ((float) ((double) angle + capTurnOffset), pivotX, pivotY);

    const juce::Graphics::ScopedSaveState outer (g);

    // The cap's rim keeps its light from above while it turns.
    g.setGradientFill (capGradient1);
    // Filling with a transform turns the path but not the gradient, which is how these layers keep
    // their light fixed.
    g.fillPath (capPath1, turn);
    g.setGradientFill (capGradient2);
    g.fillPath (capPath2, turn);

    {
        const juce::Graphics::ScopedSaveState inner (g);
        // Here the whole context turns, gradients included, so the face's shading turns with the
        // cap.
        g.addTransform (turn);

        const std::pair<const juce::ColourGradient*, const juce::Path*> face[] = {
            { &capGradient3, &capPath3 },
            { &capGradient4, &capPath4 },
            { &capGradient5, &capPath5 },
            { &capGradient6, &capPath6 },
        };
        for (const auto& [fill, shape] : face)
        {
            g.setGradientFill (*fill);
            g.fillPath (*shape);
        }

        g.setColour (juce::Colour (accentColour1));
        g.fillPath (capAccentPath1);
        g.setColour (juce::Colour (accentColour2));
        g.fillPath (capAccentPath2);
        g.setGradientFill (capGradient7);
        g.fillPath (capPath7);
        g.setColour (juce::Colours::white.withAlpha (highlightAlpha));
        g.fillPath (capHighlightPath1);
        g.fillPath (capHighlightPath2);
    }

    // Drawn after the inner state is restored, so, like the rim, its path turns while its gradient
    // stays unturned.
    g.setGradientFill (capGradient8);
    g.fillPath (capPath8, turn);
}
} // namespace ux
