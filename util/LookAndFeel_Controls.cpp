// Buttons, text editors, labels and combo boxes.
#include "util/LookAndFeel.h"

namespace ux
{
namespace
{
// A button that has focus gets 1.3 times the saturation, and one without focus 0.9 times; an
// enabled button keeps 0.9 of its alpha, a disabled one 0.5.
constexpr float focusedSaturation = 1.3f;
constexpr float unfocusedSaturation = 0.9f;
constexpr float enabledAlpha = 0.9f;
constexpr float disabledAlpha = 0.5f;
constexpr float focusRingThickness = 2.0f;
constexpr float labelFrameThickness = 2.0f;
// The combo fill is inset 1.5 pixels on each side, which is why drawComboBox takes 3 off the width
// and the height.
constexpr float comboInset = 1.5f;
// Each combo arrow spans 0.3 to 0.7 of the button width and is 0.2 of its height tall.
constexpr float arrowInsetX = 0.3f;
constexpr float arrowHeight = 0.2f;
constexpr float disabledArrowAlpha = 0.3f;

// Buttons named with this marker lose their hue when disabled, rather than only fading.
const char* const monochromeWhenDisabled = "disabled_monochrome";

// Example: an enabled button that holds focus, or has a child that does, becomes 1.3 times as
// saturated at 0.9 alpha. A disabled one becomes 0.9 times as saturated at half alpha, and fully
// grey when its name contains the marker.
juce::Colour buttonColour (const juce::Button& button, juce::Colour background)
{
    auto colour = background
                      .withMultipliedSaturation (
                          button.hasKeyboardFocus (true) ? focusedSaturation : unfocusedSaturation)
                      .withMultipliedAlpha (button.isEnabled() ? enabledAlpha : disabledAlpha);

    if (! button.isEnabled() && button.getName().contains (monochromeWhenDisabled))
        colour = colour.withSaturation (0.0f);

    return colour;
}

// A corner stays square when the button is connected on either side that meets there. So a button
// connected on the left has square top-left and bottom-left corners and joins its neighbour flush.
juce::Path buttonOutline (const juce::Button& button, float w, float h)
{
    const bool left = button.isConnectedOnLeft();
    const bool right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop();
    const bool bottom = button.isConnectedOnBottom();

    juce::Path outline;
    outline.addRoundedRectangle (0.5f,
                                 0.5f,
                                 w,
                                 h,
                                 LookAndFeel::cornerSize,
                                 LookAndFeel::cornerSize,
                                 ! (left || top),
                                 ! (right || top),
                                 ! (left || bottom),
                                 ! (right || bottom));
    return outline;
}

// Two triangles back to back around the middle of the button area. The upper one points up, with
// its base at 0.45 and its apex at 0.25 of the height; the lower one points down, from 0.55 to
// 0.75. For buttonH 20 that is y 5 to 9 and y 11 to 15.
void drawComboArrows (
    juce::Graphics& g, juce::ComboBox& box, int buttonX, int buttonY, int buttonW, int buttonH)
{
    const auto x = (float) buttonX;
    const auto y = (float) buttonY;
    const auto w = (float) buttonW;
    const auto h = (float) buttonH;

    juce::Path p;
    p.addTriangle (x + w * 0.5f,
                   y + h * (0.45f - arrowHeight),
                   x + w * (1.0f - arrowInsetX),
                   y + h * 0.45f,
                   x + w * arrowInsetX,
                   y + h * 0.45f);
    p.addTriangle (x + w * 0.5f,
                   y + h * (0.55f + arrowHeight),
                   x + w * (1.0f - arrowInsetX),
                   y + h * 0.55f,
                   x + w * arrowInsetX,
                   y + h * 0.55f);

    // A disabled box draws its arrows at 0.3 of the arrow colour's alpha.
    g.setColour (box.findColour (juce::ComboBox::arrowColourId)
                     .withMultipliedAlpha (box.isEnabled() ? 1.0f : disabledArrowAlpha));
    g.fillPath (p);
}
} // namespace

void LookAndFeel::drawButtonBackground (
    juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour, bool, bool)
{
    // Set on every paint, so each button drawn with this look and feel shows the pointing hand.
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);

    // One pixel less than the size, so with the 0.5 offset the outline runs from 0.5 to size -
    // 0.5. Buttons one pixel or smaller draw nothing.
    const auto w = (float) button.getWidth() - 1.0f;
    const auto h = (float) button.getHeight() - 1.0f;
    if (w <= 0.0f || h <= 0.0f)
        return;

    const auto outline = buttonOutline (button, w, h);
    g.setColour (buttonColour (button, backgroundColour));
    g.fillPath (outline);

    // Only focus on the button itself draws the ring, while the fill colour also reacts to focus
    // held by a child.
    if (button.hasKeyboardFocus (false))
    {
        g.setColour (juce::Colour (focusRingColour));
        g.strokePath (outline, juce::PathStrokeType (focusRingThickness));
    }
}

void LookAndFeel::drawTextEditorOutline (juce::Graphics& g,
                                         int width,
                                         int height,
                                         juce::TextEditor& editor)
{
    if (! editor.isEnabled())
        return;

    // A focused, editable editor gets a 2-pixel ring inset by 1 pixel, which keeps the whole
    // stroke inside the bounds. Read-only or unfocused editors get a 1-pixel line on the bounds.
    if (editor.hasKeyboardFocus (true) && ! editor.isReadOnly())
    {
        g.setColour (editor.findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRoundedRectangle (1.0f,
                                1.0f,
                                (float) width - 2.0f,
                                (float) height - 2.0f,
                                cornerSize,
                                2.0f);
    }
    else
    {
        g.setColour (editor.findColour (juce::TextEditor::outlineColourId));
        g.drawRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, cornerSize, 1.0f);
    }
}

void LookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto bounds = label.getLocalBounds().toFloat();
    g.setColour (label.findColour (juce::Label::backgroundColourId));
    g.fillRoundedRectangle (bounds, cornerSize);

    // While the label is being edited, its editor shows the text, so only the background and the
    // frame are drawn here.
    if (! label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto font = getLabelFont (label);

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);

        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
        // Allows as many lines as whole font heights fit in the text area, and at least one: a
        // 40-pixel area with a 15-pixel font allows 2.
        g.drawFittedText (label.getText(),
                          textArea,
                          label.getJustificationType(),
                          juce::jmax (1, (int) ((float) textArea.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());

        // The frame fades together with the text when the label is disabled.
        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRoundedRectangle (bounds, cornerSize, labelFrameThickness);
}

void LookAndFeel::drawComboBox (juce::Graphics& g,
                                int width,
                                int height,
                                bool,
                                int buttonX,
                                int buttonY,
                                int buttonW,
                                int buttonH,
                                juce::ComboBox& box)
{
    const juce::Rectangle<float> area (comboInset,
                                       comboInset,
                                       (float) width - 3.0f,
                                       (float) height - 3.0f);

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (area, cornerSize);

    // The ring is drawn only for an enabled box that has focus itself.
    if (box.isEnabled() && box.hasKeyboardFocus (false))
    {
        g.setColour (juce::Colour (focusRingColour));
        g.drawRoundedRectangle (area, cornerSize, focusRingThickness);
    }

    drawComboArrows (g, box, buttonX, buttonY, buttonW, buttonH);
}
} // namespace ux
