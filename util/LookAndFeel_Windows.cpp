// Window chrome, tick boxes, group outlines, progress bars and layout resizers.
#include "util/LookAndFeel.h"

#include "util/LookAndFeelArtwork.h"
#include "util/LookAndFeel_DocumentWindowButton.h"

namespace ux
{
namespace
{
constexpr juce::uint32 resizerColour = 0xff53566a;
constexpr float resizerHoverBrightening = 0.5f;
// The title font is 0.65 of the bar height: a 20-pixel bar gets 13-point bold text.
constexpr float titleFontScale = 0.65f;
constexpr float windowSymbolScale = 0.55f;
constexpr juce::uint32 tickBoxColour = 0xffdd1100;

constexpr juce::uint32 groupFill = 0xff0d0d0d;
constexpr float groupFrameThickness = 2.0f;
// This is both the caption's font height and the height of its text box.
constexpr float groupCaptionHeight = 31.0f;
constexpr int groupCaptionTop = 6;
constexpr float disabledCaptionAlpha = 0.5f;

constexpr float stripeOpacity = 0.85f;
// Stripes move one pixel every 15 ms.
constexpr int stripeStepMs = 15;
constexpr juce::uint32 progressTextColour = 0xffcacaca;
constexpr float progressTextScale = 0.6f;

constexpr float resizerBarAlpha = 0.4f;

// The cross is two diagonals of the unit square; the window button scales it to its own size.
juce::Path crossShape (float thickness)
{
    juce::Path p;
    p.addLineSegment ({ 0.0f, 0.0f, 1.0f, 1.0f }, thickness);
    p.addLineSegment ({ 1.0f, 0.0f, 0.0f, 1.0f }, thickness);
    return p;
}

// An open L outline plus a second square offset by 45 units is stroked 30 units wide, making an
// outlined two-window symbol in about a 160-unit box.
juce::Path maximisedShape()
{
    juce::Path p;
    p.startNewSubPath (45.0f, 100.0f);
    p.lineTo (0.0f, 100.0f);
    p.lineTo (0.0f, 0.0f);
    p.lineTo (100.0f, 0.0f);
    p.lineTo (100.0f, 45.0f);
    p.addRectangle (45.0f, 45.0f, 100.0f, 100.0f);
    juce::Path stroked;
    juce::PathStrokeType (30.0f).createStrokedPath (stroked, p);
    return stroked;
}

// Title text box: within the title space, centred on the whole bar unless asked to start left.
juce::Rectangle<int>
titleBox (int w, int h, int titleSpaceX, int titleSpaceW, int textWidth, bool onLeft)
{
    // Text wider than the title space is given only the space's width.
    const auto textW = juce::jmin (titleSpaceW, textWidth);
    // Example: with w 400, space 30..330 and text 280 wide, centring gives 60. That would end at
    // 340, so the next step moves it back to 50.
    auto textX = onLeft ? titleSpaceX : juce::jmax (titleSpaceX, (w - textW) / 2);
    if (textX + textW > titleSpaceX + titleSpaceW)
        textX = titleSpaceX + titleSpaceW - textW;
    return { textX, 0, textW, h };
}

// x0 is the inset of the frame from the component's left edge; textX is measured from x0.
struct CaptionBox
{
    float x0, textX, textW;
};

// Inner width is the component width less 6. The corner is limited to half the inner width and
// height. The caption is the text width plus 8, capped to the straight stretch of the top edge
// minus 8. Example: with a 206-wide group and a corner of 10, a 50-wide centred caption gets textX
// = 10 + (200 − 20 − 50)/2 = 75.
CaptionBox groupCaption (int width,
                         int height,
                         const juce::String& text,
                         juce::Justification position,
                         const juce::Font& f)
{
    const auto x0 = 3.0f;
    // y0 depends on the font's ascent and only shortens the inner height used to clamp the corner.
    const auto y0 = f.getAscent() - 3.0f;
    const auto wIn = juce::jmax (0.0f, (float) width - 6.0f);
    const auto hIn = juce::jmax (0.0f, (float) height - y0 - 3.0f);
    const auto cs = juce::jmin (LookAndFeel::cornerSize, wIn / 2.0f, hIn / 2.0f);
    // An empty caption has zero width.
    const auto textW = text.isEmpty() ? 0.0f
                                      : juce::jlimit (0.0f,
                                                      juce::jmax (0.0f, wIn - 2.0f * cs - 8.0f),
                                                      (float) f.getStringWidth (text) + 8.0f);

    float textX = cs + 4.0f;
    if (position.testFlags (juce::Justification::horizontallyCentred))
        textX = cs + (wIn - 2.0f * cs - textW) / 2.0f;
    else if (position.testFlags (juce::Justification::right))
        textX = wIn - cs - textW - 4.0f;

    return { x0, textX, textW };
}
} // namespace

// The triangle fills the lower-right half of the w-by-h box, with its hypotenuse from the
// top-right to the bottom-left corner.
void LookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool)
{
    juce::Path triangle;
    triangle.startNewSubPath ((float) w, 0.0f);
    triangle.lineTo (0.0f, (float) h);
    triangle.lineTo ((float) w, (float) h);
    triangle.closeSubPath();

    g.setColour (
        juce::Colour (resizerColour).brighter (isMouseOver ? resizerHoverBrightening : 0.0f));
    g.fillPath (triangle);
}

void LookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window,
                                              juce::Graphics& g,
                                              int w,
                                              int h,
                                              int titleSpaceX,
                                              int titleSpaceW,
                                              const juce::Image*,
                                              bool drawTitleTextOnLeft)
{
    // The background is filled first, then a 2-pixel band three rows from the bottom and a 1-pixel
    // line on the last row.
    g.fillAll (findColour (titleBarBackgroundColourId));
    g.setColour (findColour (titleBarLowerBandColourId));
    g.fillRect (0, h - 3, w, 2);
    g.setColour (findColour (titleBarBottomLineColourId));
    g.fillRect (0, h - 1, w, 1);

    // The icon is not drawn, so it takes no room from the title either.
    const juce::Font font ((float) h * titleFontScale, juce::Font::bold);
    g.setFont (font);
    const auto box = titleBox (w,
                               h,
                               titleSpaceX,
                               titleSpaceW,
                               font.getStringWidth (window.getName()),
                               drawTitleTextOnLeft);

    g.setColour (findColour (titleBarTextColourId));
    // The box is exactly as wide as the text allows, so a title wider than the title space is
    // shortened with an ellipsis.
    g.drawText (window.getName(), box, juce::Justification::centredLeft, true);
}

// The caller takes ownership of the button. A type that has no case here gets nullptr, so no
// button of that kind is made. Each button receives a normal and a toggled shape in unit
// coordinates.
juce::Button* LookAndFeel::createDocumentWindowButton (int buttonType)
{
    switch (buttonType)
    {
        case juce::DocumentWindow::closeButton:
        {
            // The close cross uses the same shape in both states.
            const auto shape = crossShape (0.35f);
            return new LookAndFeel_DocumentWindowButton ("close",
                                                         juce::Colour (0xffdd1100),
                                                         shape,
                                                         shape,
                                                         windowSymbolScale);
        }
        case juce::DocumentWindow::minimiseButton:
        {
            juce::Path shape;
            shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, 0.25f);
            return new LookAndFeel_DocumentWindowButton ("minimise",
                                                         juce::Colour (0xffaa8811),
                                                         shape,
                                                         shape,
                                                         windowSymbolScale);
        }
        case juce::DocumentWindow::maximiseButton:
        {
            juce::Path shape;
            shape.addLineSegment ({ 0.5f, 0.0f, 0.5f, 1.0f }, 0.25f);
            shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, 0.25f);
            // The maximise button shows a plus normally, and maximisedShape is passed as its
            // second shape.
            return new LookAndFeel_DocumentWindowButton ("maximise",
                                                         juce::Colour (0xff119911),
                                                         shape,
                                                         maximisedShape(),
                                                         windowSymbolScale);
        }
        default:
            return nullptr;
    }
}

// A temporary window button is built so the tick box shares its painting. When unticked, the path
// stays empty and only the box is drawn.
void LookAndFeel::drawTickBox (juce::Graphics& g,
                               juce::Component& component,
                               float x,
                               float y,
                               float w,
                               float h,
                               bool ticked,
                               bool,
                               bool isMouseOverButton,
                               bool isButtonDown)
{
    component.setMouseCursor (juce::MouseCursor::PointingHandCursor);

    juce::Path tick;
    if (ticked)
    {
        // The stream reads the artwork bytes in place without copying them.
        juce::MemoryInputStream data (artwork::tickShapeData, artwork::tickShapeDataSize, false);
        tick.loadPathFromStream (data);
    }

    LookAndFeel_DocumentWindowButton box ("close", juce::Colour (tickBoxColour), tick, tick, 1.0f);
    // The box is laid out at the origin, and the translation below moves it to x, y.
    box.setBounds (0, 0, (int) w, (int) h);
    // An unparented button would take the default look and feel's colours; the box is ours.
    box.setLookAndFeel (this);

    const juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::translation (x, y));
    box.paintButton (g, isMouseOverButton, isButtonDown);
}

void LookAndFeel::drawGroupComponentOutline (juce::Graphics& g,
                                             int width,
                                             int height,
                                             const juce::String& text,
                                             const juce::Justification& position,
                                             juce::GroupComponent& group)
{
    const auto bounds = group.getLocalBounds().toFloat();
    g.setColour (juce::Colour (groupFill));
    g.fillRoundedRectangle (bounds, cornerSize);

    g.setColour (group.findColour (juce::GroupComponent::outlineColourId));
    // The 2-pixel stroke is centred on the path, so reducing by 1 keeps it inside the bounds.
    g.drawRoundedRectangle (bounds.reduced (1.0f), cornerSize, groupFrameThickness);

    const juce::Font f (groupCaptionHeight);
    const auto caption = groupCaption (width, height, text, position, f);

    g.setColour (group.findColour (juce::GroupComponent::textColourId)
                     .withMultipliedAlpha (group.isEnabled() ? 1.0f : disabledCaptionAlpha));
    g.setFont (f);
    // The caption sits at a fixed 6 pixels from the top, at x0 + textX, and is shortened with an
    // ellipsis if it does not fit its width.
    g.drawText (text,
                juce::roundToInt (caption.x0 + caption.textX),
                groupCaptionTop,
                juce::roundToInt (caption.textW),
                (int) groupCaptionHeight,
                juce::Justification::centred,
                true);
}

void LookAndFeel::drawProgressBar (juce::Graphics& g,
                                   juce::ProgressBar& bar,
                                   int width,
                                   int height,
                                   double progress,
                                   const juce::String& textToShow)
{
    g.fillAll (bar.findColour (juce::ProgressBar::backgroundColourId));

    // Only progress in [0, 1) draws a proportional fill. Negative or complete progress shows
    // moving stripes instead.
    if (progress >= 0.0 && progress < 1.0)
    {
        // The fill sits inside a 1-pixel margin: width 102 at progress 0.5 gives inner 100 and a
        // 50-pixel fill.
        const auto inner = (double) width - 2.0;
        g.setColour (bar.findColour (juce::ProgressBar::foregroundColourId));
        g.fillRect (1.0f,
                    1.0f,
                    (float) juce::jlimit (0.0, inner, progress * inner),
                    (float) height - 2.0f);
    }
    else
    {
        drawProgressStripes (g, bar, width, height);
    }

    if (textToShow.isNotEmpty())
    {
        g.setColour (juce::Colour (progressTextColour));
        g.setFont ((float) height * progressTextScale);
        g.drawText (textToShow, 0, 0, width, height, juce::Justification::centred, false);
    }
}

void LookAndFeel::drawProgressStripes (juce::Graphics& g,
                                       juce::ProgressBar& bar,
                                       int width,
                                       int height)
{
    const auto stripeWidth = 2 * height;
    // A bar without height has no stripes to move.
    if (stripeWidth <= 0 || width <= 0)
        return;

    // The offset advances one pixel per 15 ms and wraps after one stripe width: a 10-pixel bar has
    // 20-pixel stripes and repeats every 300 ms.
    const auto position = (int) (juce::Time::getMillisecondCounter() / stripeStepMs) % stripeWidth;
    const auto half = (float) stripeWidth * 0.5f;

    juce::Path stripes;
    // Starting at -position and running past width + stripeWidth makes the slanted stripes cover
    // both ends of the bar.
    for (auto x = (float) -position; x < (float) (width + stripeWidth); x += (float) stripeWidth)
        stripes.addQuadrilateral (x,
                                  0.0f,
                                  x + half,
                                  0.0f,
                                  x,
                                  (float) height,
                                  x - half,
                                  (float) height);

    // The tile is the foreground colour inset by 1 pixel, so the stripes leave the bar's edge
    // pixels in the background colour.
    juce::Image tile (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics tg (tile);
        tg.setColour (bar.findColour (juce::ProgressBar::foregroundColourId));
        tg.fillRect (1, 1, width - 2, height - 2);
    }

    g.setTiledImageFill (tile, 0, 0, stripeOpacity);
    g.fillPath (stripes);
}

void LookAndFeel::drawStretchableLayoutResizerBar (
    juce::Graphics& g, int, int, bool, bool isMouseOver, bool isMouseDragging)
{
    // The bar is invisible until hovered or dragged.
    if (isMouseOver || isMouseDragging)
        g.fillAll (juce::Colours::white.withAlpha (resizerBarAlpha));
}
} // namespace ux
