/*
 * Draws a combo box of the selector's size, 200 by 30, with the product's look and feel straight
 * into an image and checks the pixels. It checks the outline and arrow colours and how they fade
 * when the box is disabled, the empty background, where the text sits and how heavy it is, and how
 * the box's label is laid out. draw sets the text without a notification and calls drawComboBox on
 * a blank image from the fixture, so no window or message loop is involved. The image helpers and
 * colour comparisons come from LookAndFeelFixture.
 */
#include "tests/editor/LookAndFeelFixture.h"

namespace
{
constexpr int boxWidth = 200;
constexpr int boxHeight = 30;

/** A combo box the size of the editor's selector, drawn by the look and feel under test. */
class ComboBoxDrawing : public LookAndFeelFixture
{
protected:
    juce::ComboBox box;

    // Attaching the look and feel lets colours looked up on the box fall back to it, and TearDown
    // detaches it again.
    void SetUp() override
    {
        box.setLookAndFeel (&lookAndFeel);
        box.setBounds (0, 0, boxWidth, boxHeight);
    }

    void TearDown() override { box.setLookAndFeel (nullptr); }

    // The button is drawn as not pressed, with the button area set to the whole box.
    juce::Image draw (const juce::String& text)
    {
        box.setText (text, juce::dontSendNotification);
        auto image = blankImage (boxWidth, boxHeight);
        juce::Graphics g (image);
        lookAndFeel.drawComboBox (g, boxWidth, boxHeight, false, 0, 0, boxWidth, boxHeight, box);
        return image;
    }

    /** The ink of the text alone: the box less its outline and arrow. */
    double textInk (const juce::String& text)
    {
        // Leaves out the one-pixel outline at the top, bottom and left, and the rightmost 23
        // pixels that hold the arrow. The area runs from x 1 to 176, while the arrow starts at
        // 180.
        return inkIn (draw (text), { 1, 1, boxWidth - 24, boxHeight - 2 });
    }

    // Inside the arrow: the triangle (w - 20, 11), (w - 14, 19), (w - 8, 11) for a height of 30.
    static constexpr int arrowX = boxWidth - 14;
    // At y 12 the triangle is near its top edge at y 11, where it is widest. Column 186 is its
    // centre, so the point lies inside it with a margin.
    static constexpr int arrowY = 12;
};

// Whether the box is enabled, and the alpha that its outline and arrow must then have.
struct AlphaCase
{
    bool enabled;
    float alpha;
};
} // namespace

TEST_F (ComboBoxDrawing, OutlineAndArrowFadeWhenDisabledWhileTheTextStaysOpaqueWhite)
{
    for (const auto c : { AlphaCase{ true, 0.9f }, AlphaCase{ false, 0.2f } })
    {
        box.setEnabled (c.enabled);
        const auto image = draw ("Heron");
        // For example, the disabled case gives 0.2 * 255 = 51.
        const auto expectedAlpha = (juce::uint8) juce::roundToInt (c.alpha * 255.0f);
        SCOPED_TRACE (c.enabled ? "enabled" : "disabled");

        // The midpoints of the four sides, away from the corners.
        for (const auto& edge : { juce::Point<int> (0, 15),
                                  juce::Point<int> (boxWidth - 1, 15),
                                  juce::Point<int> (100, 0),
                                  juce::Point<int> (100, boxHeight - 1) })
            EXPECT_TRUE (coloursClose (image.getPixelAt (edge.x, edge.y),
                                       juce::Colour (0xff484848).withAlpha (expectedAlpha)))
                << edge.toString();

        EXPECT_TRUE (coloursClose (image.getPixelAt (arrowX, arrowY),
                                   juce::Colour (0xff808080).withAlpha (expectedAlpha)));

        // No background: just inside the outline, away from text and arrow, nothing is drawn.
        EXPECT_EQ (image.getPixelAt (3, 3).getAlpha(), 0);
        // The second probe sits inside the bottom-right corner, under the arrow, which ends at y
        // 19.
        EXPECT_EQ (image.getPixelAt (boxWidth - 3, boxHeight - 3).getAlpha(), 0);

        const auto textArea = juce::Rectangle<int> (1, 1, boxWidth - 24, boxHeight - 2);
        // Unlike the outline and the arrow, the text keeps full opacity in both states.
        EXPECT_TRUE (coloursClose (mostOpaquePixel (image, textArea), juce::Colours::white));
    }
}

TEST_F (ComboBoxDrawing, ColoursSetOnTheBoxWin)
{
    // Colours set on the box itself take the place of the look and feel's own. Only the enabled
    // alpha of 0.9 is applied to them.
    box.setColour (juce::ComboBox::outlineColourId, juce::Colours::red);
    box.setColour (juce::ComboBox::arrowColourId, juce::Colours::blue);
    // With empty text, only the outline and the arrow are drawn.
    const auto image = draw ({});

    EXPECT_TRUE (coloursClose (image.getPixelAt (0, 15), juce::Colours::red.withAlpha (0.9f)));
    EXPECT_TRUE (
        coloursClose (image.getPixelAt (arrowX, arrowY), juce::Colours::blue.withAlpha (0.9f)));
}

TEST_F (ComboBoxDrawing, TextIsCentredOverTheWholeBox)
{
    const auto image = draw ("Heron");
    // The text is centred on the box's width of 200, so its ink centre is near 100. The text area
    // alone would put it near 89.
    const auto ink = inkBounds (image, juce::Rectangle<int> (1, 1, boxWidth - 24, boxHeight - 2));

    EXPECT_NEAR (ink.getCentreX(), boxWidth / 2, 2);
    EXPECT_NEAR (ink.getCentreY(), boxHeight / 2, 3);
}

TEST_F (ComboBoxDrawing, SixthToEighthCharactersAreBold)
{
    // Each character added to a row of "I"s adds the ink of one stroke; a bold stroke is heavier.
    double ink[11] = {};

    // The index is the string's length, so ink[0] is never used.
    for (int length = 1; length <= 10; ++length)
        ink[length] = textInk (juce::String::repeatedString ("I", length));

    const auto plainStroke = ink[1];
    // addedBy(i) is the ink added by character i + 1: addedBy(5) is ink[6] - ink[5], the sixth
    // character.
    auto addedBy = [&ink] (int index) { return ink[index + 1] - ink[index]; };

    // Characters 2 to 5 each add a plain stroke, within 10%.
    for (int index = 1; index < 5; ++index)
        EXPECT_NEAR (addedBy (index), plainStroke, 0.1 * plainStroke) << "character " << index;

    // Characters 6 to 8 each add at least 1.3 plain strokes.
    for (int index = 5; index < 8; ++index)
        EXPECT_GT (addedBy (index), 1.3 * plainStroke) << "character " << index;

    // Characters 9 and 10 return to plain weight.
    for (int index = 8; index < 10; ++index)
        EXPECT_NEAR (addedBy (index), plainStroke, 0.1 * plainStroke) << "character " << index;
}

TEST_F (ComboBoxDrawing, LabelShowsNoTextOfItsOwn)
{
    box.addItem ("Crane", 1);
    box.setSelectedId (1, juce::dontSendNotification);

    // Child 0 is the label that the box creates for its text.
    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);

    // A colour and a justification set beforehand show that positionComboBoxText replaces them.
    label->setColour (juce::Label::textColourId, juce::Colours::red);
    label->setJustificationType (juce::Justification::left);
    lookAndFeel.positionComboBoxText (box, *label);

    EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);
    // The label spans the box's full width, over the arrow, and is inset by one pixel at the top
    // and the bottom.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (1, 1, boxWidth, boxHeight - 2));
    EXPECT_EQ (label->getFont(), lookAndFeel.getComboBoxFont (box));

    // The box lays its label out again whenever it is resized.
    label->setColour (juce::Label::textColourId, juce::Colours::red);
    // Resizing lays the label out again, so the red set just before is replaced once more, and the
    // bounds follow the new size: 150 by 22.
    box.setSize (150, 24);
    EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (1, 1, 150, 22));
}
