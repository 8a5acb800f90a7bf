/*
 * Tests how ux::LookAndFeel paints a two-tab juce::TabbedButtonBar, and the images and go-up
 * button it hands to file browsers. The fixture puts the bar into a headless window that uses the
 * look and feel, and picks the front tab in SetUp. Each tab test renders the whole bar or one tab
 * over black, then reads single pixels or counts pixels near a colour. TearDown detaches the look
 * and feel from the window before the fixture members are destroyed.
 */
#include "tests/util/LookAndFeelTestSupport.h"

using namespace lnf_test;

namespace
{
// Registers GuiEnvironment with googletest, which takes ownership, so the GUI services exist
// before any test builds a component.
const auto* const gui = ::testing::AddGlobalTestEnvironment (new GuiEnvironment());

// The colour the bar must show where no tab covers it, such as at x 355 on the 360-wide bar.
const juce::Colour barBackground (0xff1a1a1a);

struct TabsFixture : public ::testing::Test
{
    // Members are destroyed in reverse order, so the bar goes first, then the window, and the look
    // and feel last.
    ux::LookAndFeel lnf;
    HeadlessWindow window;
    juce::TabbedButtonBar bar{ juce::TabbedButtonBar::TabsAtTop };

    void SetUp() override
    {
        window.setLookAndFeel (&lnf);
        window.addAndMakeVisible (bar);
        bar.setBounds (0, 0, 360, 30);
        // Both tabs get the same fill and text; index -1 appends, so this tab becomes index 0 and
        // the next one index 1.
        bar.addTab ("WWWW", juce::Colour (0xff303030), -1);
        bar.addTab ("WWWW", juce::Colour (0xff303030), -1);
        // Tab 0 is the front tab and tab 1 the back tab in every test.
        bar.setCurrentTabIndex (0);
    }

    void TearDown() override { window.setLookAndFeel (nullptr); }

    // Dereferences the button without a check, so i must be 0 or 1.
    juce::TabBarButton& tab (int i) { return *bar.getTabButton (i); }

    /** A point inside a tab's active area, clear of its text. */
    juce::Point<int> fillPoint (int i)
    {
        // The active area is in the tab's own coordinates; adding the tab's position turns it into
        // bar coordinates, so the point can be read from an image of the whole bar.
        const auto area = tab (i).getActiveArea() + tab (i).getPosition();
        return { area.getX() + 4, area.getCentreY() };
    }

    juce::Image tabImage (int i) { return render (tab (i)); }

    int textPixelsNear (int i, juce::Colour colour)
    {
        // A tolerance of 40 also counts antialiased edge pixels of the text.
        return countNear (tabImage (i), tab (i).getLocalBounds(), colour, 40);
    }
};
} // namespace

// Front and back tabs must show exactly the same fill, and the bar background must show past the
// tabs.
TEST_F (TabsFixture, FrontAndBackTabsAreFilledAlikeOverTheDarkBar)
{
    const auto image = render (bar);
    EXPECT_EQ (argb (image, fillPoint (0).x, fillPoint (0).y), 0xff303030u);
    EXPECT_EQ (argb (image, fillPoint (1).x, fillPoint (1).y), 0xff303030u);
    EXPECT_EQ (image.getPixelAt (355, 15), barBackground);
    EXPECT_EQ (tab (0).getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

// Sets the text colour at all three levels, then removes them one at a time. The changes build on
// each other, so the button's colour wins first, then the bar's, then the look and feel's.
TEST_F (TabsFixture, TextColourComesFromTheButtonThenTheBarThenTheLookAndFeel)
{
    const juce::Colour red (0xffff3030), blue (0xff3030ff), green (0xff30ff30);
    lnf.setColour (juce::TabbedButtonBar::frontTextColourId, green);
    bar.setColour (juce::TabbedButtonBar::frontTextColourId, blue);
    tab (0).setColour (juce::TabbedButtonBar::frontTextColourId, red);

    struct Step
    {
        std::function<void()> change;
        juce::Colour expected;
    };
    const Step steps[] = {
        { [] {}, red },
        { [&] { tab (0).removeColour (juce::TabbedButtonBar::frontTextColourId); }, blue },
        { [&] { bar.removeColour (juce::TabbedButtonBar::frontTextColourId); }, green },
    };

    for (const auto& step : steps)
    {
        step.change();
        // Absent colours are checked as well, so a tab drawing two of them fails.
        for (auto c : { red, blue, green })
            EXPECT_EQ (textPixelsNear (0, c) > 0, c == step.expected) << c.toDisplayString (false);
    }

    // The back tab reads its own id, which nobody set: contrasting white at alpha 0.8.
    EXPECT_EQ (textPixelsNear (1, green), 0);
    EXPECT_GT (
        countNear (tabImage (1),
                   tab (1).getLocalBounds(),
                   juce::Colour (0xff303030).overlaidWith (juce::Colours::white.withAlpha (0.8f)),
                   6),
        0);
}

// A disabled back tab is filled at half alpha, blended over the dark bar to within 2 per channel.
TEST_F (TabsFixture, DisabledTabIsHalfTransparentWithFaintTextUnlessItsColourIsSet)
{
    tab (1).setEnabled (false);
    const auto image = render (bar);
    const auto p = fillPoint (1);
    EXPECT_LE (channelDistance (image.getPixelAt (p.x, p.y),
                                barBackground.overlaidWith (
                                    juce::Colour (0xff303030).withMultipliedAlpha (0.5f))),
               2);

    // Tab 1 alone renders over black, so the fill is about 24 red. White at 0.3 over that gives
    // about 24 + 0.3 × 231 ≈ 93. The brightest pixel must be text, which is more than 10 above the
    // fill, yet no brighter than that faint white.
    const auto fill = juce::Colour (0xff303030).withMultipliedAlpha (0.5f);
    const auto faintest = juce::Colours::black.overlaidWith (fill).overlaidWith (
        juce::Colours::white.withAlpha (0.3f));
    const auto disabledTab = tabImage (1);
    int brightest = 0;
    for (int y = 0; y < disabledTab.getHeight(); ++y)
        for (int x = 0; x < disabledTab.getWidth(); ++x)
            brightest = juce::jmax (brightest, (int) disabledTab.getPixelAt (x, y).getRed());
    EXPECT_LE (brightest, faintest.getRed() + 3);
    EXPECT_GT (brightest, fill.getRed() + 10);

    const juce::Colour specified (0xffffc000);
    bar.setColour (juce::TabbedButtonBar::tabTextColourId, specified);
    EXPECT_GT (textPixelsNear (1, specified), 0);
    // A tolerance of 2 shows the bar's text colour is drawn at full strength and is not dimmed
    // like the default.
    EXPECT_GT (countNear (tabImage (1), tab (1).getLocalBounds(), specified, 2), 0);
}

// Both tabs share one fill, so any difference comes from focus alone. For 0x406080 the saturation
// is (128 − 64) / 128 = 0.5, so the focused tab must reach 0.65 with the same hue.
TEST_F (TabsFixture, FocusWithinSaturatesTheTab)
{
    bar.setTabBackgroundColour (0, juce::Colour (0xff406080));
    bar.setTabBackgroundColour (1, juce::Colour (0xff406080));

    // Focus can only be grabbed by a component that wants it; the headless window lets the grab
    // succeed.
    tab (1).setWantsKeyboardFocus (true);
    tab (1).grabKeyboardFocus();
    ASSERT_TRUE (tab (1).hasKeyboardFocus (true));

    const auto image = render (bar);
    const auto plain = image.getPixelAt (fillPoint (0).x, fillPoint (0).y);
    const auto focused = image.getPixelAt (fillPoint (1).x, fillPoint (1).y);
    EXPECT_EQ (plain, juce::Colour (0xff406080));
    EXPECT_NEAR (focused.getSaturation(), juce::jmin (1.0f, plain.getSaturation() * 1.3f), 0.02f);
    EXPECT_NEAR (focused.getHue(), plain.getHue(), 0.01f);
}

// A half-transparent white tab renders over black. Its top, left and right edges must be more than
// 20 brighter than the inside, while its bottom edge matches the inside to within 2.
TEST_F (TabsFixture, TranslucentTabsShowDenserEdgesExceptTowardsTheContent)
{
    bar.setTabBackgroundColour (1, juce::Colour (0x80ffffff));
    const auto image = render (tab (1));
    const auto area = tab (1).getActiveArea();
    const auto midX = area.getCentreX();
    // Sampled on the same row as the side edges, so only the edge treatment differs.
    const auto inside = image.getPixelAt (area.getX() + 4, area.getCentreY() + 6).getRed();

    EXPECT_GT (image.getPixelAt (midX, area.getY()).getRed(), inside + 20);                  // top
    EXPECT_GT (image.getPixelAt (area.getX(), area.getCentreY() + 6).getRed(), inside + 20); // left
    EXPECT_GT (image.getPixelAt (area.getRight() - 1, area.getCentreY() + 6).getRed(),
               inside + 20); // right
    EXPECT_NEAR (image.getPixelAt (area.getX() + 4, area.getBottom() - 1).getRed(),
                 inside,
                 2); // open towards the content
}

// Repeated calls must return the same pointer for each image, two different images, both with
// something drawn.
TEST (FileBrowserImages, FolderAndDocumentImagesAreOwnedAndStable)
{
    ux::LookAndFeel lnf;
    EXPECT_EQ (lnf.getDefaultFolderImage(), lnf.getDefaultFolderImage());
    EXPECT_EQ (lnf.getDefaultDocumentFileImage(), lnf.getDefaultDocumentFileImage());
    EXPECT_NE (lnf.getDefaultFolderImage(), lnf.getDefaultDocumentFileImage());
    EXPECT_FALSE (lnf.getDefaultFolderImage()->getDrawableBounds().isEmpty());
    EXPECT_FALSE (lnf.getDefaultDocumentFileImage()->getDrawableBounds().isEmpty());
}

// 0x66 is 102 of 255, so the arrow is white at 40 % alpha.
TEST (FileBrowserImages, GoUpButtonShowsAWhiteArrowAtFortyPercent)
{
    ux::LookAndFeel lnf;
    std::unique_ptr<juce::Button> button (lnf.createFileBrowserGoUpButton());
    auto* drawable = dynamic_cast<juce::DrawableButton*> (button.get());
    ASSERT_NE (drawable, nullptr);
    EXPECT_EQ (drawable->getName(), "up");
    EXPECT_EQ (drawable->getStyle(), juce::DrawableButton::ImageOnButtonBackground);

    auto* arrow = dynamic_cast<juce::DrawablePath*> (drawable->getNormalImage());
    ASSERT_NE (arrow, nullptr);
    EXPECT_EQ (arrow->getFill().colour.getARGB(), 0x66ffffffu);

    // The look and feel is set only for the render, so the button paints with ux::LookAndFeel over
    // a black background colour.
    drawable->setLookAndFeel (&lnf);
    drawable->setColour (juce::TextButton::buttonColourId, juce::Colours::black);
    drawable->setSize (60, 60);
    const auto image = render (*drawable);
    drawable->setLookAndFeel (nullptr);

    // Down the middle the arrow lightens the black button to 40 % white.
    const auto expected = juce::Colours::black.overlaidWith (juce::Colour (0x66ffffff));
    // Counts a strip 4 pixels wide and 40 tall at x 28 to 31, y 10 to 49, through the 60-pixel
    // button's middle.
    EXPECT_GT (countNear (image, { 28, 10, 4, 40 }, expected, 3), 20);
}
