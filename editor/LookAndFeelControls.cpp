// The look and feel's drawing of toggle buttons, combo boxes and pop-up menus.

#include "editor/LookAndFeel.h"

namespace UI
{
namespace
{
// The product's names are set with their sixth to eighth characters in bold.
constexpr int firstBoldCharacter = 5;
// The bold range is indices 5 to 7; a six- or seven-character string gets only the indices it has,
// and one of five characters or fewer gets none.
constexpr int boldCharacterCount = 3;

constexpr float enabledComboBoxAlpha = 0.9f;
constexpr float disabledComboBoxAlpha = 0.2f;
// The arrow starts 20 pixels left of the right edge and is 12 wide, so in a 137-pixel box it spans
// x = 117 to 129, ending 8 pixels short of the edge.
constexpr float comboBoxArrowRightInset = 20.0f;
constexpr float comboBoxArrowWidth = 12.0f;
constexpr float comboBoxArrowHalfHeight = 4.0f;

const juce::Colour menuBackground{ 0xffb3b3b3 };
constexpr float menuOutlineAlpha = 0.6f;
constexpr float menuSeparatorAlpha = 0.3f;
constexpr float menuHighlightAlpha = 0.2f;
constexpr float inactiveMenuItemAlpha = 0.5f;
// Text may be at most 1/1.3 of an item's height, so a 22-pixel row allows a 16.9-pixel font.
// getIdealPopupMenuItemSize uses the same ratio to derive its text height.
constexpr float menuFontHeightRatio = 1.3f;
constexpr int menuSeparatorInset = 5;
constexpr float subMenuArrowPerAscent = 0.6f;
constexpr float subMenuArrowThickness = 2.0f;
constexpr float shortcutFontScale = 0.75f;
constexpr float shortcutHorizontalScale = 0.95f;
constexpr int menuSeparatorWidth = 50;
// This height is used for every item, separators included, whatever standard height the menu
// passes in.
constexpr int menuItemHeight = 24;

constexpr int tickBoxMargin = 4;
constexpr int toggleTextGap = 10;
constexpr int toggleTextRightMargin = 2;
constexpr float maxToggleFontSize = 15.0f;
constexpr float toggleFontSizePerHeight = 0.75f;
constexpr float disabledToggleOpacity = 0.5f;
constexpr int maxToggleTextLines = 10;
constexpr float hoveredTickBoxAlpha = 0.8f;
constexpr float tickBoxOutlineThickness = 2.0f;
// This fraction of the width is removed from each side of the box to get the dot: a 24-pixel box
// loses 8.16 per side, leaving a dot about 7.7 pixels across.
constexpr float tickDotInsetPerWidth = 0.34f;

/** Draws the text centred in the area, in one font and colour except for the characters the
    product sets in bold. */
void drawWithBoldRule (juce::Graphics& g,
                       const juce::String& text,
                       const juce::Font& font,
                       juce::Colour colour,
                       juce::Rectangle<float> area)
{
    // Word wrap with no extra line spacing lets a long string break onto a second line inside the
    // area without spreading out.
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::centred);
    attributed.setWordWrap (juce::AttributedString::byWord);
    attributed.setLineSpacing (0.0f);
    attributed.append (text, font, colour);

    const auto length = text.length();

    // Bold is applied after the whole text is appended, as a font change over a character range.
    // The upper end is clamped to the length, so a six-character string gets the range [5, 6).
    if (length > firstBoldCharacter)
        attributed.setFont (
            { firstBoldCharacter, juce::jmin (length, firstBoldCharacter + boldCharacterCount) },
            font.boldened());

    attributed.draw (g, area);
}
} // namespace

//==============================================================================
void LookAndFeel::drawToggleButton (juce::Graphics& g,
                                    juce::ToggleButton& button,
                                    bool isMouseOverButton,
                                    bool isButtonDown)
{
    // The tick box is a square inset 4 pixels from the top-left, with the smaller dimension minus
    // both margins as its side, floored at 0. A 144 x 32 button gets a 24-pixel box and text from
    // x = 34, 108 wide. A 168 x 16 button gets an 8-pixel box and a 12-point font.
    const auto side =
        juce::jmax (0, juce::jmin (button.getWidth(), button.getHeight()) - 2 * tickBoxMargin);
    const auto fontSize =
        juce::jmin (maxToggleFontSize, (float) button.getHeight() * toggleFontSizePerHeight);

    drawTickBox (g,
                 button,
                 (float) tickBoxMargin,
                 (float) tickBoxMargin,
                 (float) side,
                 (float) side,
                 button.getToggleState(),
                 button.isEnabled(),
                 isMouseOverButton,
                 isButtonDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (fontSize);

    // This is set after drawTickBox has run, so a disabled button dims only its text, never the
    // ring or dot.
    if (! button.isEnabled())
        g.setOpacity (disabledToggleOpacity);

    const auto text = button.getButtonText();

    if (text.isNotEmpty())
    {
        const auto textX = side + toggleTextGap;
        g.drawFittedText (text,
                          textX,
                          0,
                          button.getWidth() - textX - toggleTextRightMargin,
                          button.getHeight(),
                          juce::Justification::centredLeft,
                          maxToggleTextLines);
    }
}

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
    // Hovering without pressing fades both ring and dot to 0.8; pressing restores full opacity.
    const auto alpha = isMouseOverButton && ! isButtonDown ? hoveredTickBoxAlpha : 1.0f;
    const juce::Rectangle<float> box (x, y, w, h);

    g.setColour (component.findColour (juce::ToggleButton::tickDisabledColourId).withAlpha (alpha));
    g.drawEllipse (box, tickBoxOutlineThickness);

    if (ticked)
    {
        g.setColour (component.findColour (juce::ToggleButton::tickColourId).withAlpha (alpha));
        g.fillEllipse (box.reduced (w * tickDotInsetPerWidth));
    }
}

//==============================================================================
void LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // The fill is a fixed grey rather than a colour lookup, so setting
    // PopupMenu::backgroundColourId does not change it here.
    g.fillAll (menuBackground);
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (menuOutlineAlpha));
    g.drawRect (0, 0, width, height, 1);
}

void LookAndFeel::drawPopupMenuItem (juce::Graphics& g,
                                     const juce::Rectangle<int>& area,
                                     bool isSeparator,
                                     bool isActive,
                                     bool isHighlighted,
                                     bool isTicked,
                                     bool hasSubMenu,
                                     const juce::String& text,
                                     const juce::String& shortcutKeyText,
                                     const juce::Drawable*,
                                     const juce::Colour* textColourToUse)
{
    if (isSeparator)
    {
        auto r = area.reduced (menuSeparatorInset, 0);
        // Drops the line to the middle row: a 25-pixel area loses round(12.0) = 12 rows, so the
        // 1-pixel line lands on row 12 of rows 0 to 24.
        r.removeFromTop (juce::roundToInt ((float) r.getHeight() * 0.5f - 0.5f));

        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (menuSeparatorAlpha));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    // Without an explicit colour an item starts in black. A highlighted active item switches to
    // white over a 0.2-alpha fill, and an inactive one keeps its colour at half alpha.
    auto colour = textColourToUse != nullptr ? *textColourToUse : juce::Colours::black;
    auto r = area.reduced (1);

    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId)
                         .withAlpha (menuHighlightAlpha));
        g.fillRect (r);
        colour = juce::Colours::white;
    }
    else
    {
        colour = colour.withMultipliedAlpha (isActive ? 1.0f : inactiveMenuItemAlpha);
    }

    auto font = getPopupMenuFont();
    const auto maxFontHeight = (float) r.getHeight() / menuFontHeightRatio;

    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);

    // A ticked item shows its state by its colour alone; the menu has no room for tick marks.
    if (isTicked)
        colour = juce::Colours::white;

    g.setColour (colour);

    if (hasSubMenu)
    {
        // The arrow's size comes from the menu font's ascent before any height cap. The strip
        // taken from the right of r also leaves the text area, so centred text and the shortcut
        // avoid the arrow.
        const auto arrowH = subMenuArrowPerAscent * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) arrowH).getX();
        const auto halfH = (float) r.getCentreY();

        juce::Path chevron;
        chevron.startNewSubPath (x, halfH - arrowH * 0.5f);
        chevron.lineTo (x + arrowH * 0.6f, halfH);
        chevron.lineTo (x, halfH + arrowH * 0.5f);

        g.strokePath (chevron, juce::PathStrokeType (subMenuArrowThickness));
    }

    drawWithBoldRule (g, text, font, colour, r.toFloat());

    if (shortcutKeyText.isNotEmpty())
    {
        // The shortcut is drawn in the graphics context's current colour, at three quarters of the
        // item font's height and 95 percent of its width.
        auto shortcutFont = font;
        shortcutFont.setHeight (shortcutFont.getHeight() * shortcutFontScale);
        shortcutFont.setHorizontalScale (shortcutHorizontalScale);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

void LookAndFeel::getIdealPopupMenuItemSize (const juce::String& text,
                                             bool isSeparator,
                                             int standardMenuItemHeight,
                                             int& idealWidth,
                                             int& idealHeight)
{
    idealHeight = menuItemHeight;

    if (isSeparator)
    {
        idealWidth = menuSeparatorWidth;
        return;
    }

    auto font = getPopupMenuFont();
    int textHeight = 0;

    // A positive standard height fixes both the text height and a cap on the font. Otherwise the
    // text height is derived from the font, so a 10-pixel font gives 13.
    if (standardMenuItemHeight > 0)
    {
        textHeight = standardMenuItemHeight;
        font.setHeight (
            juce::jmin (font.getHeight(), (float) standardMenuItemHeight / menuFontHeightRatio));
    }
    else
    {
        textHeight = juce::roundToInt (font.getHeight() * menuFontHeightRatio);
    }

    // The text height is added twice as padding, so with 13 the item is 26 pixels wider than its
    // text.
    idealWidth = font.getStringWidth (text) + 2 * textHeight;
}

//==============================================================================
void LookAndFeel::drawComboBox (
    juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto alpha = box.isEnabled() ? enabledComboBoxAlpha : disabledComboBoxAlpha;

    g.setColour (box.findColour (juce::ComboBox::outlineColourId).withAlpha (alpha));
    g.drawRect (0, 0, width, height, 1);

    const auto arrowLeft = (float) width - comboBoxArrowRightInset;
    // The height is halved as an integer before conversion. A 31-pixel box centres the arrow on y
    // = 15, not 15.5, and a 32-pixel box puts it between y = 12 and 20.
    const auto centreY = (float) (height / 2);

    juce::Path arrow;
    arrow.addTriangle (arrowLeft,
                       centreY - comboBoxArrowHalfHeight,
                       arrowLeft + comboBoxArrowWidth * 0.5f,
                       centreY + comboBoxArrowHalfHeight,
                       arrowLeft + comboBoxArrowWidth,
                       centreY - comboBoxArrowHalfHeight);

    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha (alpha));
    g.fillPath (arrow);

    // The box's label stays transparent (see positionComboBoxText): the text is drawn here, over
    // the whole box, so that it can carry the bold characters.
    drawWithBoldRule (g,
                      box.getText(),
                      getComboBoxFont (box),
                      juce::Colours::white,
                      juce::Rectangle<int> (width, height).toFloat());
}

void LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label sits 1 pixel inside the outline at the top, bottom and left. Its font matches the
    // one drawComboBox uses, and its transparent text colour leaves only the drawn text visible.
    label.setBounds (1, 1, box.getWidth(), box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
    label.setColour (juce::Label::textColourId, juce::Colours::transparentBlack);
    label.setJustificationType (juce::Justification::centred);
}
} // namespace UI
