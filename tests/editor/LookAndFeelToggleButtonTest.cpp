/*
 * Checks how UI::LookAndFeel draws a plain ToggleButton: the geometry of its round tick box, the
 * tick dot, the dimming on hover, the placement of its text and the drawing at very small sizes.
 * ToggleButtonDrawing sizes the button and calls drawToggleButton directly with chosen hover and
 * press flags. The look and feel is attached in SetUp and detached in TearDown.
 */
#include "tests/editor/LookAndFeelFixture.h"

namespace
{
/** A plain toggle button drawn by the look and feel under test. */
class ToggleButtonDrawing : public LookAndFeelFixture
{
protected:
    juce::ToggleButton button;

    void SetUp() override { button.setLookAndFeel (&lookAndFeel); }
    void TearDown() override { button.setLookAndFeel (nullptr); }

    // The button is resized before drawing because the box's size follows the button's size.
    juce::Image draw (int width, int height, bool mouseOver = false, bool buttonDown = false)
    {
        button.setSize (width, height);
        auto image = blankImage (width, height);
        juce::Graphics g (image);
        lookAndFeel.drawToggleButton (g, button, mouseOver, buttonDown);
        return image;
    }
};

struct GeometryCase
{
    int width;
    int height;
    int side;
};
} // namespace

TEST_F (ToggleButtonDrawing, TickBoxIsASquareAtFourFourFittingTheSmallerSide)
{
    // The side is the smaller dimension less 8: 20 gives 12, 40 gives 32, and 30 gives 22.
    const GeometryCase cases[] = { { 100, 20, 12 }, { 100, 40, 32 }, { 30, 60, 22 } };

    for (const auto& c : cases)
    {
        const auto image = draw (c.width, c.height);

        // The outline is stroked 2 pixels wide on the circle inscribed in (4, 4, side, side).
        const auto ink = inkBounds (image, image.getBounds(), 64);
        EXPECT_EQ (ink, juce::Rectangle<int> (3, 3, c.side + 2, c.side + 2))
            << c.width << " x " << c.height;

        // A circle, not a rounded square: its bounding box's corners stay empty.
        EXPECT_EQ (image.getPixelAt (4, 4).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (3 + c.side, 3 + c.side).getAlpha(), 0);
    }
}

TEST_F (ToggleButtonDrawing, TickedShowsADotInTheTickColour)
{
    auto image = draw (100, 20);
    // Without the toggle on, the box's centre is empty.
    EXPECT_EQ (image.getPixelAt (10, 10).getAlpha(), 0);

    button.setToggleState (true, juce::dontSendNotification);
    image = draw (100, 20);

    // The dot spans 12 - 2 x 0.34 x 12 = 3.84 pixels around the centre (10, 10).
    EXPECT_TRUE (coloursClose (image.getPixelAt (10, 10), juce::Colour (0xff80cfe3)));
    EXPECT_TRUE (coloursClose (image.getPixelAt (9, 9), juce::Colour (0xff80cfe3)));
    // (7, 10) is three pixels from the centre, outside the dot's radius of 1.92.
    EXPECT_EQ (image.getPixelAt (7, 10).getAlpha(), 0);
    // Rows 3 and 4 are the top of the outline.
    EXPECT_TRUE (coloursClose (mostOpaquePixel (image, { 4, 3, 12, 2 }), juce::Colours::white))
        << "outline in tickDisabledColourId";
}

TEST_F (ToggleButtonDrawing, HoverWithoutPressDimsTheTickBox)
{
    button.setToggleState (true, juce::dontSendNotification);

    const auto area = juce::Rectangle<int> (0, 0, 20, 20);
    EXPECT_EQ (mostOpaquePixel (draw (100, 20), area).getAlpha(), 255);
    // Hovering without a press draws the box at 0.8 alpha: 0.8 × 255 = 204.
    EXPECT_NEAR (mostOpaquePixel (draw (100, 20, true, false), area).getAlpha(), 204, 1);
    // Pressing while hovering restores full alpha.
    EXPECT_EQ (mostOpaquePixel (draw (100, 20, true, true), area).getAlpha(), 255);
}

TEST_F (ToggleButtonDrawing, TextStartsRightOfTheTickBox)
{
    button.setButtonText ("Link");
    const auto image = draw (100, 20);
    // The search starts at x 18, past the 12-pixel box that ends at 16, so only the text is
    // bounded.
    const auto textInk = inkBounds (image, { 18, 0, 82, 20 });

    EXPECT_GE (textInk.getX(), 22);
    EXPECT_LE (textInk.getX(), 25);
    EXPECT_LE (textInk.getRight(), 98);
    EXPECT_TRUE (coloursClose (mostOpaquePixel (image, textInk), juce::Colours::white));

    button.setEnabled (false);
    // Disabled text is drawn at half alpha, about 128.
    EXPECT_NEAR (mostOpaquePixel (draw (100, 20), textInk).getAlpha(), 128, 2);
}

TEST_F (ToggleButtonDrawing, DegenerateSizesDrawWithoutFault)
{
    button.setButtonText ("Link");

    for (const auto& size :
         { juce::Point<int> (0, 0), juce::Point<int> (6, 6), juce::Point<int> (8, 30) })
    {
        // The image needs at least 1 by 1. At 6 by 6 the box's side works out to -2, and at 8 by
        // 30 it is 0.
        const auto image = draw (juce::jmax (1, size.x), juce::jmax (1, size.y));
        EXPECT_TRUE (image.isValid());
    }
}
