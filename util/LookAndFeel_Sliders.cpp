// Linear slider thumbs and the rotary knob.
#include "util/LookAndFeel.h"

#include "util/LookAndFeel_KnobShapes.h"

namespace ux
{
namespace
{
constexpr auto pi = juce::MathConstants<float>::pi;
constexpr float valueAngleAtMinimum = 3.9269907f; // 5π/4
constexpr float valueAngleRange = 4.712389f;      // 3π/2
// A knob whose smaller side is at most this many pixels loses its value ring and is enlarged
// instead (see isRingless).
constexpr float ringlessMaximumSize = 36.0f;
// A ringless knob is scaled by 4/3, so a 36-pixel knob is drawn at 48 pixels and its body takes
// the room the ring would have used.
constexpr float ringlessEnlargement = 1.3333334f;
// The lift is in design units; drawRotarySlider multiplies it by the knob scale before raising the
// knob by it.
constexpr float ringlessLift = 2.0f * 48.0f / 36.0f;
// The shadow's blur radius grows with knob size: a 48-pixel knob gets a radius of 18.
constexpr float shadowRadiusPerSize = 18.0f / 48.0f;
constexpr float shadowAlpha = 0.75f;
// These offsets are applied inside the knob's scaled transform, so they are in design units and
// grow with the knob.
constexpr float shadowOffsetX = 5.0f;
constexpr float shadowOffsetY = 8.0f;
constexpr juce::uint32 arrowColour = 0xff808080;
// The arrow's straight sides start at this fraction of its height below the tip: in a 10-pixel
// box, 6 pixels down.
constexpr float arrowShoulder = 0.6f;

// As the framework's V2 thumbs: focus saturates, hover and press shift the brightness.
juce::Colour thumbColour (juce::Slider& slider)
{
    const bool enabled = slider.isEnabled();
    // Unfocused or disabled thumbs are slightly desaturated (0.9), not left at the raw colour.
    const auto base =
        slider.findColour (juce::Slider::thumbColourId)
            .withMultipliedSaturation (slider.hasKeyboardFocus (false) && enabled ? 1.3f : 0.9f);

    // Press is tested before hover, so a pressed thumb gets the stronger 0.2 contrast even with
    // the pointer over it; disabled thumbs never shift.
    if (slider.isMouseButtonDown() && enabled)
        return base.contrasting (0.2f);
    if (slider.isMouseOverOrDragging() && enabled)
        return base.contrasting (0.1f);
    return base;
}

// A name containing "no_scale" (case sensitive) forces the ringless look at any size.
bool isRingless (const juce::Slider& slider, float size)
{
    return slider.getName().contains ("no_scale") || size <= ringlessMaximumSize;
}

// Knobs whose name contains "pan" or "width" get an arc that grows out of the centre position
// instead of the minimum.
bool isBipolar (const juce::Slider& slider)
{
    return slider.getName().contains ("pan") || slider.getName().contains ("width");
}

// Value angles run from 5π/4 at position 0 to 11π/4 at position 1, with 2π at position 0.5.
void drawValueArc (const LookAndFeel::KnobShapes& shapes,
                   juce::Graphics& g,
                   const juce::Slider& slider,
                   float position,
                   float angle)
{
    if (isBipolar (slider))
    {
        // Subtracting a full turn maps the centre position to angle 0, so the arc runs between the
        // value and 0: at position 0.25 the angle is 13π/8, a is -3π/8, and the arc spans -3π/8 to
        // 0.
        const auto a = angle - 2.0f * pi;
        if (position < 0.5f)
            shapes.drawRotaryValueArc (g, a, 0.0f);
        else
            shapes.drawRotaryValueArc (g, 0.0f, a);
    }
    else
    {
        shapes.drawRotaryValueArc (g, valueAngleAtMinimum, angle);
    }
}

// Each arrow is drawn in a d-by-d box, turned by direction quarter turns clockwise. On vertical
// tracks the minimum arrow sits left of the centre line pointing right and the maximum arrow sits
// right of it pointing left. On horizontal tracks the minimum arrow sits above pointing down and
// the maximum arrow sits below pointing up after a full turn.
void drawTwoValueThumbs (juce::Graphics& g,
                         bool vertical,
                         int x,
                         int y,
                         int width,
                         int height,
                         float minPos,
                         float maxPos,
                         float r,
                         juce::Colour colour,
                         float outline)
{
    const auto d = 2.0f * r;
    if (vertical)
    {
        // jmax keeps the box from starting left of zero when the track is narrower than the arrow.
        LookAndFeel::drawThumbArrow (g,
                                     juce::jmax (0.0f, (float) x + (float) width * 0.5f - d),
                                     minPos - r,
                                     d,
                                     colour,
                                     outline,
                                     1);
        // The cross-axis position is pulled in so the box does not pass the track's far edge, and
        // the offset along the track is capped at 0.4 of the width: width 10 with r = 8 shifts by
        // 4, not 8.
        LookAndFeel::drawThumbArrow (
            g,
            juce::jmin ((float) x + (float) width - d, (float) x + (float) width * 0.5f),
            maxPos - juce::jmin (r, (float) width * 0.4f),
            d,
            colour,
            outline,
            3);
    }
    else
    {
        LookAndFeel::drawThumbArrow (g,
                                     minPos - juce::jmin (r, (float) height * 0.4f),
                                     juce::jmax (0.0f, (float) y + (float) height * 0.5f - d),
                                     d,
                                     colour,
                                     outline,
                                     2);
        LookAndFeel::drawThumbArrow (
            g,
            maxPos - r,
            juce::jmin ((float) y + (float) height - d, (float) y + (float) height * 0.5f),
            d,
            colour,
            outline,
            4);
    }
}
} // namespace

// Three-value styles get both the disc at sliderPos and the two range arrows, two-value styles get
// only the arrows, and single-value linear styles get only the disc; any other style draws nothing
// here.
void LookAndFeel::drawLinearSliderThumb (juce::Graphics& g,
                                         int x,
                                         int y,
                                         int width,
                                         int height,
                                         float sliderPos,
                                         float minSliderPos,
                                         float maxSliderPos,
                                         juce::Slider::SliderStyle style,
                                         juce::Slider& slider)
{
    // The thumb is drawn two pixels smaller than the reported thumb radius: a radius of 7 gives r
    // = 5 and a 10-pixel thumb.
    const auto r = (float) (getSliderThumbRadius (slider) - 2);
    const auto colour = thumbColour (slider);
    // The thumb helpers compare this thickness with the diameter and skip drawing when it is not
    // smaller.
    const auto outline = slider.isEnabled() ? 0.8f : 0.3f;

    const bool horizontalDisc =
        style == juce::Slider::LinearHorizontal || style == juce::Slider::ThreeValueHorizontal;
    const bool verticalDisc =
        style == juce::Slider::LinearVertical || style == juce::Slider::ThreeValueVertical;

    // The disc is centred on sliderPos along the track and on the middle of the track's cross
    // axis.
    if (horizontalDisc)
        drawThumbCircle (g,
                         sliderPos - r,
                         (float) y + (float) height * 0.5f - r,
                         2.0f * r,
                         colour,
                         outline);
    else if (verticalDisc)
        drawThumbCircle (g,
                         (float) x + (float) width * 0.5f - r,
                         sliderPos - r,
                         2.0f * r,
                         colour,
                         outline);

    if (style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal)
        drawTwoValueThumbs (g,
                            false,
                            x,
                            y,
                            width,
                            height,
                            minSliderPos,
                            maxSliderPos,
                            r,
                            colour,
                            outline);
    else if (style == juce::Slider::TwoValueVertical || style == juce::Slider::ThreeValueVertical)
        drawTwoValueThumbs (g,
                            true,
                            x,
                            y,
                            width,
                            height,
                            minSliderPos,
                            maxSliderPos,
                            r,
                            colour,
                            outline);
}

// The stroke uses the fill colour, so the outline only widens the disc by half its thickness; a
// disc smaller than the outline, such as diameter 0.5 with 0.8, is skipped.
void LookAndFeel::drawThumbCircle (juce::Graphics& g,
                                   float x,
                                   float y,
                                   float diameter,
                                   const juce::Colour& colour,
                                   float outlineThickness)
{
    if (outlineThickness >= diameter)
        return;

    g.setColour (colour);
    g.fillEllipse (x, y, diameter, diameter);
    g.drawEllipse (x, y, diameter, diameter, outlineThickness);
}

// The path is a pentagon in the d-by-d box, with its tip at the top centre, its shoulders at 0.6 d
// and a flat base. It is then rotated about the box centre by direction × 90°.
void LookAndFeel::drawThumbArrow (juce::Graphics& g,
                                  float x,
                                  float y,
                                  float diameter,
                                  const juce::Colour&,
                                  float outlineThickness,
                                  int direction)
{
    if (outlineThickness >= diameter)
        return;

    const auto d = diameter;
    juce::Path p;
    p.startNewSubPath (x + d * 0.5f, y);
    p.lineTo (x + d, y + arrowShoulder * d);
    p.lineTo (x + d, y + d);
    p.lineTo (x, y + d);
    p.lineTo (x, y + arrowShoulder * d);
    p.closeSubPath();
    p.applyTransform (juce::AffineTransform::rotation ((float) direction * pi * 0.5f,
                                                       x + d * 0.5f,
                                                       y + d * 0.5f));

    g.setColour (juce::Colour (arrowColour));
    g.fillPath (p);
}

// Shadows are cached by knob size truncated to whole pixels. The first request renders the image
// and later requests return the stored one.
const juce::Image& LookAndFeel::knobShadowFor (float size, float scale)
{
    const auto key = (int) size;
    auto found = knobShadowCache.find (key);
    if (found != knobShadowCache.end())
        return found->second;

    // For a 48-pixel knob the radius is 18, and the square image is 66 pixels on a side so there
    // is room for the blur.
    const auto shadowRadius = (int) (size * shadowRadiusPerSize);
    const auto side = (int) ((float) shadowRadius + size);
    // A non-positive side stores an empty image under the key, so callers must check isValid
    // before drawing it.
    if (side <= 0)
        return knobShadowCache.emplace (key, juce::Image()).first->second;

    juce::Image image (juce::Image::ARGB, side, side, true);
    {
        juce::Graphics ig (image);
        const juce::DropShadow shadow (juce::Colours::black.withAlpha (shadowAlpha),
                                       juce::jmax (1, shadowRadius),
                                       {});
        // The cap outline is copied and scaled to pixel size, so the shadow image matches the knob
        // on screen.
        auto outline = knobShapes->capPath1;
        outline.applyTransform (juce::AffineTransform::scale (scale));
        shadow.drawForPath (ig, outline);
    }
    return knobShadowCache.emplace (key, std::move (image)).first->second;
}

void LookAndFeel::drawRotarySlider (juce::Graphics& g,
                                    int x,
                                    int y,
                                    int width,
                                    int height,
                                    float sliderPosProportional,
                                    float,
                                    float,
                                    juce::Slider& slider)
{
    // The style is forced on every paint, so whatever style the slider was given, it drags like
    // this knob.
    slider.setPaintingIsUnclipped (true);
    if (slider.getSliderStyle() != juce::Slider::RotaryHorizontalVerticalDrag)
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);

    // Example: a 30-by-40 area gives size 30, which is ringless and becomes 40.
    auto size = (float) juce::jmin (width, height);
    const bool ringless = isRingless (slider, size);
    if (ringless)
        size *= ringlessEnlargement;

    const auto s = size / KnobShapes::designSize;
    // The int casts snap the knob's top-left corner to whole pixels for positive coordinates.
    const auto left = (float) (int) ((float) x + ((float) width - size) * 0.5f);
    auto top = (float) (int) ((float) y + ((float) height - size) * 0.5f);
    if (ringless)
        top -= ringlessLift * s;

    const juce::Graphics::ScopedSaveState state (g);
    // After this transform all knob drawing is in design units. ScopedSaveState undoes it when the
    // method returns.
    g.addTransform (juce::AffineTransform::scale (s).translated (left, top));

    // Position 0 maps to 5π/4, 0.5 to 2π and 1 to 11π/4.
    const auto angle = valueAngleAtMinimum + sliderPosProportional * valueAngleRange;
    if (! ringless)
        drawValueArc (*knobShapes, g, slider, sliderPosProportional, angle);

    // The body is drawn first, the shadow over it and the pointer last, so the shadow falls under
    // the pointer only.
    knobShapes->drawRotaryBody (g);

    // scale(1/s) cancels the knob scale so the pixel-sized shadow image is drawn one-to-one. It is
    // then turned with the knob about the pivot.
    const auto& shadow = knobShadowFor (size, s);
    // At position 0 the turn is exactly 2π, so the shadow image appears unrotated at the minimum.
    const auto turn = angle + 0.75f * pi;
    if (shadow.isValid())
        g.drawImageTransformed (shadow,
                                juce::AffineTransform::scale (1.0f / s)
                                    .rotated (turn, KnobShapes::pivotX, KnobShapes::pivotY)
                                    .translated (shadowOffsetX, shadowOffsetY));

    knobShapes->drawRotaryPointer (g, angle);
}
} // namespace ux
