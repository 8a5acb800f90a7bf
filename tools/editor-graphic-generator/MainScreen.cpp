/*
 * Draws the main screen of the editor graphic as filled outlines into SVG groups whose ids the
 * preview, and through the same names the editor, switch on and off. Every switch and every choice
 * is drawn twice at the same place, as an "-off" and an "-on" form in sibling groups, so only
 * visibility decides which one is seen. The ids, suffixes such as _1_ and _2_ included, must stay
 * exactly as the preview's bindings spell them. Positions come from a fixed grid in window pixels,
 * text from Lettering with the type scale below, and colours from the palette.
 */
#include "tools/editor-graphic-generator/CorrectionCurve.h"
#include "tools/editor-graphic-generator/Screens.h"
#include "tools/editor-graphic-generator/Shapes.h"

namespace edgraphic
{
namespace
{
// Type scale.
const TextStyle columnHeader{ Face::medium, 7.0f, 1.6f };
const TextStyle switchCaption{ Face::medium, 8.0f, 1.2f };
const TextStyle choiceTitle{ Face::medium, 8.5f, 0.2f };
const TextStyle choiceDetail{ Face::medium, 6.0f, 0.3f };
const TextStyle logoMaker{ Face::medium, 6.0f, 2.6f };
const TextStyle logoProduct{ Face::light, 16.5f, 0.0f };
const TextStyle helpGlyph{ Face::medium, 11.0f, 0.0f };

// Grid: the logo and hard bypass on the left, the selector with the bass choices in the middle
// and the phase choices on the right; the choices' rows are 48 pixels apart.
constexpr float leftX = 48.0f;
constexpr float middleX = 277.0f;
constexpr float rightX = 472.0f;
constexpr float headerBaseline = 110.0f;
constexpr float firstRowY = 128.0f;
constexpr float rowPitch = 48.0f;
// The first middle row is left to the selector field, which spans y 120 to 152, so the bass
// choices start one row pitch lower, at 176.
constexpr float bassX = 290.0f;

// A choice: a radio ring with the title beside it and a line of detail below the title.
constexpr float radioRadius = 6.0f;
constexpr float radioRingWidth = 1.25f;
constexpr float radioDotRadius = 3.0f;
constexpr float radioCentreOffset = 9.0f; // from the row's top: level with the title's middle
constexpr float titleBaselineOffset = 13.0f;
constexpr float detailBaselineOffset = 25.0f;
// The title starts 10 pixels past the ring's right edge: 12 pixels of diameter plus 10.
constexpr float textIndent = 22.0f;

// The processing switch and its caption.
const juce::Point<float> switchCentre{ 113.0f, 166.5f };
constexpr float switchRadius = 23.0f;
constexpr float switchRingWidth = 1.5f;
constexpr float powerRadius = 8.5f;
constexpr float powerStrokeWidth = 2.0f;
constexpr float switchCaptionX = 148.0f;
constexpr float switchCaptionBaseline = 170.5f;

// The hard-bypass switch: a small slide switch and its caption.
const juce::Rectangle<float> bypassTrack{ leftX, 218.0f, 24.0f, 12.0f };
constexpr float bypassKnobInset = 2.5f;
constexpr float bypassFrameWidth = 1.25f;
constexpr float bypassCaptionX = 82.0f;
constexpr float bypassCaptionBaseline = 228.0f;

// The logo: the maker's name in small capitals over the product's name.
constexpr float logoMakerBaseline = 38.5f;
constexpr float logoProductBaseline = 62.0f;
constexpr float logoProductX = leftX - 1.0f; // the P's stem lines up with the Z's edge

// The speaker selector's field, over which the editor lays its combo box; the box draws its
// outline, arrow and text but no background.
const juce::Rectangle<float> selectorField{ 277.0f, 120.0f, 137.0f, 32.0f };
// A translucent black; because it is not opaque, fill writes its alpha as fill-opacity, 26/255
// rounded to 0.102.
const juce::Colour selectorShade{ 0x1a000000 };

// The caption in the curve's gap, and the help glyph at the top right.
constexpr float curveCaptionX = 442.5f;
constexpr float curveCaptionBaseline = 59.5f;
const juce::Point<float> helpGlyphAnchor{ 677.0f, 27.0f };

// name is the id stem and suffix ends every id made from it: "linear" with "_1_" gives the group
// linear_1_ and its forms linear-off_1_ and linear-on_1_.
struct Choice
{
    const char* name;
    const char* suffix;
    float x;
    float y;
    const char* title;
    const char* detail;
};

void drawChoiceForm (SvgGroup form, const Lettering& lettering, const Choice& choice, bool on)
{
    // The ring's left edge touches choice.x; its centre sits level with the title's middle.
    const juce::Point<float> centre (choice.x + radioRadius, choice.y + radioCentreOffset);
    const auto textX = choice.x + textIndent;
    const auto title = on ? palette::active : palette::inactive;
    // The on form's detail line is the active blue at 80 percent alpha, written out as
    // fill-opacity 0.8.
    const auto detail = on ? palette::active.withAlpha (0.8f) : palette::inactiveDark;

    form.fill (shapes::ring (centre, radioRadius, radioRingWidth), title);
    // Only the on form gets the dot inside the ring; the off form is the empty ring alone.
    if (on)
        form.fill (shapes::disc (centre, radioDotRadius), title);
    form.fill (lettering.text (choiceTitle, choice.title, textX, choice.y + titleBaselineOffset),
               title);
    form.fill (lettering.text (choiceDetail, choice.detail, textX, choice.y + detailBaselineOffset),
               detail);
}

void drawChoice (SvgGroup parent, const Lettering& lettering, const Choice& choice)
{
    const juce::String name (choice.name);
    auto group = parent.group (name + choice.suffix);
    drawChoiceForm (group.group (name + "-off" + choice.suffix), lettering, choice, false);
    // Both forms occupy the same area, so showing both at once would overlay them.
    drawChoiceForm (group.group (name + "-on" + choice.suffix), lettering, choice, true);
}

void drawLogo (SvgGroup logo, const Lettering& lettering)
{
    logo.fill (lettering.text (logoMaker, "ZELK AUDIO", leftX, logoMakerBaseline),
               palette::inactive);
    logo.fill (lettering.text (logoProduct, "Phasewright", logoProductX, logoProductBaseline),
               palette::bright);
}

void drawProcessingForm (SvgGroup form,
                         const Lettering& lettering,
                         const juce::String& linesId,
                         bool on)
{
    // Each form carries its own copy of the curve under linesId; the preview hides both copies and
    // paints the animated curve from the curve block over the same box.
    auto curve = correctionCurve();
    form.fill (curve, on ? palette::active : palette::inactiveDark, linesId);

    const auto power = shapes::powerSymbol (switchCentre, powerRadius, powerStrokeWidth);
    if (on)
    {
        // On, the switch is a solid blue disc and the power symbol is cut out of it by filling it
        // in the background colour on top.
        form.fill (shapes::disc (switchCentre, switchRadius), palette::active);
        form.fill (power, palette::background);
    }
    else
    {
        // Off, the switch is only an outline ring with a grey power symbol.
        form.fill (shapes::ring (switchCentre, switchRadius, switchRingWidth), palette::inactive);
        form.fill (power, palette::inactive);
    }
    form.fill (lettering.text (switchCaption, "PROCESSING", switchCaptionX, switchCaptionBaseline),
               on ? palette::active : palette::inactive);
}

void drawBypassForm (SvgGroup form, const Lettering& lettering, bool on)
{
    // The track is 12 high, so its ends are half circles of radius 6 and the knob has radius 3.5;
    // the knob centre is at x 66 when on and x 54 when off, at y 224.
    const auto radius = bypassTrack.getHeight() / 2.0f;
    const auto knobRadius = radius - bypassKnobInset;
    const auto knobX = on ? bypassTrack.getRight() - radius : bypassTrack.getX() + radius;
    const juce::Point<float> knob (knobX, bypassTrack.getCentreY());

    if (on)
    {
        form.fill (shapes::roundedRectangle (bypassTrack, radius), palette::bypass);
        form.fill (shapes::disc (knob, knobRadius), palette::background);
    }
    else
    {
        // The off track is an even-odd frame 1.25 pixels thick, so the background shows through
        // its middle.
        form.fill (shapes::roundedFrame (bypassTrack, radius, bypassFrameWidth), palette::inactive);
        form.fill (shapes::disc (knob, knobRadius), palette::inactive);
    }
    form.fill (lettering.text (switchCaption, "HARD BYPASS", bypassCaptionX, bypassCaptionBaseline),
               on ? palette::bypass : palette::inactive);
}

void drawSelectorField (SvgGroup field)
{
    juce::Path area;
    area.addRectangle (selectorField);
    // The rectangle is written in window pixels and moved into user space by fill like every other
    // shape.
    field.fill (area, selectorShade);
}

void drawCaptions (SvgGroup captions, const Lettering& lettering)
{
    // The two column headers are left-aligned to their columns, the curve's caption is centred in
    // the gap of the curve.
    captions.fill (lettering.text (columnHeader, "SPEAKER", middleX, headerBaseline),
                   palette::inactiveDark);
    captions.fill (lettering.text (columnHeader, "PHASE", rightX, headerBaseline),
                   palette::inactiveDark);
    captions.fill (lettering.text (columnHeader,
                                   "PHASE CORRECTION",
                                   curveCaptionX,
                                   curveCaptionBaseline,
                                   Anchor::middle),
                   palette::inactiveDark);
}
} // namespace

void drawMainScreen (SvgGroup main, const Lettering& lettering)
{
    drawLogo (main.group ("logo"), lettering);
    // The help glyph is the only element here with an id of its own; it is centred horizontally on
    // x 677.
    main.fill (
        lettering.text (helpGlyph, "?", helpGlyphAnchor.x, helpGlyphAnchor.y, Anchor::middle),
        palette::inactive,
        "show-about-screen_1_");

    // The off form carries the curve id lines_3_ and the on form lines_2_; both ids are hidden by
    // the preview.
    drawProcessingForm (main.group ("processing-enabled-off_1_"), lettering, "lines_3_", false);
    drawProcessingForm (main.group ("processing-enabled-on_1_"), lettering, "lines_2_", true);
    drawBypassForm (main.group ("hard-bypass-off_1_"), lettering, false);
    drawBypassForm (main.group ("hard-bypass-on_1_"), lettering, true);
    drawSelectorField (main.group ("speaker-field"));
    drawCaptions (main.group ("captions"), lettering);

    // Three phase choices stack in the right column from the first row; the two bass choices take
    // the second and third rows of the middle column.
    const Choice choices[] = {
        { "linear-full", "_1_", rightX, firstRowY, "Full range", "linear phase, full band" },
        { "linear", "_1_", rightX, firstRowY + rowPitch, "Linear 500 Hz", "linear from 500 Hz up" },
        { "minimum",
          "_1_",
          rightX,
          firstRowY + 2 * rowPitch,
          "Minimum phase",
          "least pre-ringing" },
        { "zelk-alignement-curve",
          "_2_",
          bassX,
          firstRowY + rowPitch,
          "Natural bass",
          "as designed" },
        { "anechoic-flat-curve",
          "_2_",
          bassX,
          firstRowY + 2 * rowPitch,
          "Linear bass",
          "time-aligned" },
    };
    // Choices are added straight into the main screen, each in its own group named after it.
    for (const auto& choice : choices)
        drawChoice (main, lettering, choice);
}
} // namespace edgraphic
