/*
 * Tests how ux::LookAndFeel draws document-window title bars, window buttons, tick boxes, group
 * outlines, progress bars and resizers. Most tests call a drawing method straight into an image
 * through lnf_test::draw, so no window has to exist on screen. Each then checks which columns hold
 * ink, counts pixels near a colour, or reads single pixels. Title placement and tick boxes are
 * parameterised suites that run the same test over a table of cases.
 */
#include "tests/util/LookAndFeelTestSupport.h"

#include "util/LookAndFeel_DocumentWindowButton.h"

using namespace lnf_test;

namespace
{
// Registers GuiEnvironment with googletest, which takes ownership, so GUI services exist before
// any window or button is built.
const auto* const gui = ::testing::AddGlobalTestEnvironment (new GuiEnvironment());

constexpr int barWidth = 400;
constexpr int barHeight = 30;

// One title placement case: the window name, the title space handed to the drawing call, whether
// text goes on the left, and bounds for the first and last inked columns.
struct TitleCase
{
    const char* name;
    int titleSpaceX;
    int titleSpaceW;
    bool onLeft;
    int inkFrom; // the ink's first column lies in [inkFrom, inkTo]
    int inkTo;
    int endFrom; // and its last column in [endFrom, endTo]
    int endTo;
};

class TitleBar : public ::testing::TestWithParam<TitleCase>
{
};
} // namespace

// The bar and its bands are black and the text white, so inkColumns finds only the title's
// columns. Red must not appear anywhere within a tolerance of 60.
TEST_P (TitleBar, TitleTextIsPlacedInTheTitleSpace)
{
    const auto c = GetParam();
    ux::LookAndFeel lnf;
    // Background, lower band and bottom line are all black, so no band shows up as ink.
    for (auto id : { ux::titleBarBackgroundColourId,
                     ux::titleBarLowerBandColourId,
                     ux::titleBarBottomLineColourId })
        lnf.setColour (id, juce::Colours::black);
    lnf.setColour (ux::titleBarTextColourId, juce::Colours::white);

    // Built with no title-bar buttons and not added to the desktop; the title bar draws it only
    // for its name and colours.
    juce::DocumentWindow window (c.name, juce::Colours::grey, 0, false);
    // Colours set on the window do not reach the title bar.
    window.setColour (ux::titleBarTextColourId, juce::Colours::red);

    const auto image = lnf_test::draw (barWidth,
                                       barHeight,
                                       [&] (juce::Graphics& g)
                                       {
                                           // Passes no icon, so the title text alone makes the
                                           // ink.
                                           lnf.drawDocumentWindowTitleBar (window,
                                                                           g,
                                                                           barWidth,
                                                                           barHeight,
                                                                           c.titleSpaceX,
                                                                           c.titleSpaceW,
                                                                           nullptr,
                                                                           c.onLeft);
                                       });
    const auto ink = inkColumns (image, juce::Colours::black);
    EXPECT_GE (ink.getStart(), c.inkFrom);
    EXPECT_LE (ink.getStart(), c.inkTo);
    EXPECT_GE (ink.getEnd(), c.endFrom);
    EXPECT_LE (ink.getEnd(), c.endTo);
    EXPECT_EQ (countNear (image, { 0, 0, barWidth, barHeight }, juce::Colours::red, 60), 0);
}

// "Title" is about 50 px wide at this height; the long names are far wider than their space.
INSTANTIATE_TEST_SUITE_P (
    LookAndFeel,
    TitleBar,
    ::testing::Values (
        TitleCase{ "Title", 40, 300, true, 40, 44, 60, 120 },
        TitleCase{ "Title", 0, 400, false, 160, 190, 210, 240 },
        TitleCase{ "Phasewright settings", 0, 260, false, 40, 200, 250, 260 },
        TitleCase{
            "A window title far too long for its space", 20, 150, false, 20, 24, 150, 170 }));

// On a 30-pixel bar, rows 0 to 26 take the background, 27 and 28 the lower band, and 29 the bottom
// line, all sampled at x 50.
TEST (TitleBarFill, BandsAndBottomLineTakeTheirOwnColours)
{
    ux::LookAndFeel lnf;
    lnf.setColour (ux::titleBarBackgroundColourId, juce::Colour (0xff101010));
    lnf.setColour (ux::titleBarLowerBandColourId, juce::Colour (0xff202020));
    lnf.setColour (ux::titleBarBottomLineColourId, juce::Colour (0xff303030));
    juce::DocumentWindow window ({}, juce::Colours::grey, 0, false);

    const auto image = lnf_test::draw (
        100,
        30,
        [&] (juce::Graphics& g)
        { lnf.drawDocumentWindowTitleBar (window, g, 100, 30, 0, 100, nullptr, false); });
    const std::pair<int, juce::uint32> rows[] = { { 0, 0xff101010 },
                                                  { 26, 0xff101010 },
                                                  { 27, 0xff202020 },
                                                  { 28, 0xff202020 },
                                                  { 29, 0xff303030 } };
    for (const auto& [y, colour] : rows)
        EXPECT_EQ (argb (image, 50, y), colour) << "row " << y;
}

// Only the three single button types yield a button with its name and a pointing-hand cursor. 3, 0
// and 7 are not one of those three values, so each must give null.
TEST (WindowButtons, ThreeKindsAndNothingForOtherTypes)
{
    ux::LookAndFeel lnf;
    const std::pair<int, const char*> cases[] = {
        { juce::DocumentWindow::closeButton, "close" },
        { juce::DocumentWindow::minimiseButton, "minimise" },
        { juce::DocumentWindow::maximiseButton, "maximise" },
        { 3, nullptr },
        { 0, nullptr },
        { 7, nullptr },
    };
    for (const auto& [type, name] : cases)
    {
        // The unique_ptr takes ownership, so a null result needs no cleanup.
        std::unique_ptr<juce::Button> button (lnf.createDocumentWindowButton (type));
        if (name == nullptr)
        {
            EXPECT_EQ (button, nullptr) << type;
            continue;
        }
        // Stops this test if the button is not the look and feel's own window button, before its
        // name is read.
        ASSERT_NE (dynamic_cast<ux::LookAndFeel_DocumentWindowButton*> (button.get()), nullptr)
            << type;
        EXPECT_EQ (button->getName(), name);
        EXPECT_EQ (button->getMouseCursor(),
                   juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    }
}

namespace
{
// Summary of one window-button image: the range of columns carrying ink against black, and the
// count of symbol-coloured pixels.
struct ButtonPicture
{
    juce::Range<int> backgroundColumns;
    int symbolPixels;
};

// Pure red for the first layer and pure green for the symbol, so each can be told from the rest by
// colour alone.
const juce::Colour layer1 (0xffff0000), symbolColour (0xff00ff00);

// Gives every button layer and the symbol a distinct pure colour. Layer 3 is fully transparent, so
// it adds no ink. Returns the same object so it can be used in an expression.
ux::LookAndFeel& colouredLookAndFeel (ux::LookAndFeel& lnf)
{
    lnf.setColour (ux::windowButtonLayer1ColourId, layer1);
    lnf.setColour (ux::windowButtonLayer2ColourId, juce::Colour (0xff0000ff));
    lnf.setColour (ux::windowButtonLayer3ColourId, juce::Colour (0x00000000));
    lnf.setColour (ux::windowButtonSymbolColourId, symbolColour);
    return lnf;
}

// Ink columns use a tolerance of 40 against black, and symbol pixels a tolerance of 20 against
// pure green.
ButtonPicture picture (const juce::Image& image)
{
    return { inkColumns (image, juce::Colours::black, 40),
             countNear (image, { 0, 0, image.getWidth(), image.getHeight() }, symbolColour, 20) };
}
} // namespace

// paintButton is called directly with its over and down flags, so each state is drawn without any
// mouse events.
TEST (WindowButtons, PressedButtonShrinksWithItsSymbol)
{
    ux::LookAndFeel lnf;
    colouredLookAndFeel (lnf);
    std::unique_ptr<juce::Button> button (
        lnf.createDocumentWindowButton (juce::DocumentWindow::closeButton));
    button->setLookAndFeel (&lnf);
    button->setSize (40, 40);

    auto* windowButton = dynamic_cast<ux::LookAndFeel_DocumentWindowButton*> (button.get());
    const auto up = picture (lnf_test::draw (40,
                                             40,
                                             [&] (juce::Graphics& g)
                                             { windowButton->paintButton (g, false, false); }));
    const auto down = picture (lnf_test::draw (40,
                                               40,
                                               [&] (juce::Graphics& g)
                                               { windowButton->paintButton (g, false, true); }));
    const auto hover = picture (lnf_test::draw (40,
                                                40,
                                                [&] (juce::Graphics& g)
                                                { windowButton->paintButton (g, true, false); }));

    // Background squares of half-side 13 (0.65 of 20) and 12 (0.60 of 20) about the centre.
    EXPECT_EQ (up.backgroundColumns, juce::Range<int> (7, 32));
    EXPECT_EQ (down.backgroundColumns, juce::Range<int> (8, 31));
    // Pressing must shrink the symbol without making it vanish, while hovering leaves its size
    // unchanged.
    EXPECT_LT (down.symbolPixels, up.symbolPixels);
    EXPECT_GT (down.symbolPixels, 0);
    EXPECT_EQ (hover.symbolPixels, up.symbolPixels);
    button->setLookAndFeel (nullptr);
}

// The maximise symbol must cover a different number of green pixels once the button is toggled on.
TEST (WindowButtons, MaximiseShowsAnotherSymbolWhenToggled)
{
    ux::LookAndFeel lnf;
    colouredLookAndFeel (lnf);
    std::unique_ptr<juce::Button> button (
        lnf.createDocumentWindowButton (juce::DocumentWindow::maximiseButton));
    button->setLookAndFeel (&lnf);
    button->setSize (40, 40);

    // render paints through paintEntireComponent, so the button reads its toggle state itself.
    const auto plus = render (*button);
    button->setToggleState (true, juce::dontSendNotification);
    const auto toggled = render (*button);
    EXPECT_NE (countNear (plus, { 0, 0, 40, 40 }, symbolColour, 20),
               countNear (toggled, { 0, 0, 40, 40 }, symbolColour, 20));
    button->setLookAndFeel (nullptr);
}

namespace
{
// One tick-box case: the state flags, whether more than 20 symbol pixels are expected, and the
// expected ink columns.
struct TickCase
{
    bool ticked;
    bool enabled;
    bool down;
    bool symbol;
    juce::Range<int> columns;
};

class TickBox : public ::testing::TestWithParam<TickCase>
{
};
} // namespace

// The tick box is drawn with the window-button colours, so picture reads it the same way as a
// window button.
TEST_P (TickBox, LooksLikeAWindowButtonWithTheTickAsItsSymbol)
{
    const auto c = GetParam();
    ux::LookAndFeel lnf;
    colouredLookAndFeel (lnf);
    juce::ToggleButton toggle;

    const auto image = lnf_test::draw (44,
                                       44,
                                       [&] (juce::Graphics& g) {
                                           lnf.drawTickBox (g,
                                                            toggle,
                                                            2.0f,
                                                            2.0f,
                                                            40.0f,
                                                            40.0f,
                                                            c.ticked,
                                                            c.enabled,
                                                            false,
                                                            c.down);
                                       });
    const auto p = picture (image);
    // Unticked boxes must show no symbol, while disabled ticked boxes still show one.
    EXPECT_EQ (p.symbolPixels > 20, c.symbol);
    EXPECT_EQ (p.backgroundColumns, c.columns);
    // Checked after drawing, so this expects drawTickBox to set the toggle's cursor to a pointing
    // hand.
    EXPECT_EQ (toggle.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

// A 40-pixel box at (2, 2): background square of half-side 13 about x 22, 12 when pressed.
INSTANTIATE_TEST_SUITE_P (LookAndFeel,
                          TickBox,
                          ::testing::Values (TickCase{ true, true, false, true, { 9, 34 } },
                                             TickCase{ true, false, false, true, { 9, 34 } },
                                             TickCase{ false, true, false, false, { 9, 34 } },
                                             TickCase{ true, true, true, true, { 10, 33 } }));

// With default colours, a ticked box must draw identical pixels whether enabled or not.
TEST (TickBoxState, DisabledBoxLooksLikeAnEnabledOne)
{
    ux::LookAndFeel lnf;
    juce::ToggleButton toggle;
    const auto drawBox = [&] (bool enabled)
    {
        return lnf_test::draw (
            30,
            30,
            [&] (juce::Graphics& g) {
                lnf.drawTickBox (g, toggle, 0.0f, 0.0f, 30.0f, 30.0f, true, enabled, false, false);
            });
    };
    const auto enabled = drawBox (true);
    const auto disabled = drawBox (false);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ (argb (enabled, x, y), argb (disabled, x, y)) << x << ", " << y;
}

namespace
{
// Largest red channel in an area; it starts at 0, so an empty area gives 0.
int brightestRed (const juce::Image& image, juce::Rectangle<int> area)
{
    int best = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmax (best, (int) image.getPixelAt (x, y).getRed());
    return best;
}
} // namespace

// Renders the same group enabled with its caption, disabled, then disabled with no caption. Rows 6
// to 36 form the caption band.
TEST (GroupOutline, DisabledGroupDimsItsCaptionButNotItsFrame)
{
    ux::LookAndFeel lnf;
    juce::GroupComponent group ("g", "Caption");
    group.setLookAndFeel (&lnf);
    group.setSize (240, 120);
    group.setColour (juce::GroupComponent::textColourId, juce::Colours::white);
    group.setColour (juce::GroupComponent::outlineColourId, juce::Colour (0xff0000ff));

    const auto enabled = render (group);
    group.setEnabled (false);
    const auto disabled = render (group);
    group.setText ({});
    const auto empty = render (group);
    group.setLookAndFeel (nullptr);

    const juce::Rectangle<int> caption (0, 6, 240, 31);
    EXPECT_GE (brightestRed (enabled, caption), 250);
    // The group's fill is 0x0d, as the empty render shows. White at half alpha over it gives about
    // 13 + 0.5 × 242 ≈ 134.
    const auto halfWhite =
        juce::Colour (0xff0d0d0d).overlaidWith (juce::Colours::white.withAlpha (0.5f)).getRed();
    EXPECT_NEAR (brightestRed (disabled, caption), halfWhite, 3);
    EXPECT_EQ (brightestRed (empty, { 0, 0, 240, 120 }), 0x0d);

    // The blue frame at x 1 stays the same when disabled, and the inside at (120, 80) shows the
    // 0x0d fill.
    EXPECT_EQ (argb (enabled, 1, 60), 0xff0000ffu);
    EXPECT_EQ (argb (disabled, 1, 60), 0xff0000ffu);
    EXPECT_EQ (argb (enabled, 120, 80), 0xff0d0d0du);
}

namespace
{
// The progress bar keeps a reference to value, which is declared before the bar so it is built
// first and outlives it.
struct ProgressFixture : public ::testing::Test
{
    ux::LookAndFeel lnf;
    double value = 0.0;
    juce::ProgressBar bar{ value };

    void SetUp() override
    {
        bar.setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xff000080));
        bar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xff00ff00));
    }

    // Draws the bar directly with the given progress. The default 202 × 20 leaves a 200-pixel
    // inside within a one-pixel margin.
    juce::Image drawBar (double progress, const juce::String& text = {}, int w = 202, int h = 20)
    {
        return lnf_test::draw (w,
                               h,
                               [&] (juce::Graphics& g)
                               { lnf.drawProgressBar (g, bar, w, h, progress, text); });
    }
};
} // namespace

// Columns 1 to 199 are fully green, column 200 is partly green and column 201 is margin. Row 0
// stays the background colour.
TEST_F (ProgressFixture, ProgressBelowOneFillsItsShareOfTheInside)
{
    const auto image = drawBar (0.999);
    EXPECT_EQ (argb (image, 0, 10), 0xff000080u);
    EXPECT_EQ (argb (image, 1, 10), 0xff00ff00u);
    EXPECT_EQ (argb (image, 199, 10), 0xff00ff00u);
    EXPECT_NEAR (image.getPixelAt (200, 10).getGreen(), 0.8 * 255, 3); // 0.999 · 200 = 199.8
    EXPECT_EQ (argb (image, 201, 10), 0xff000080u);
    EXPECT_EQ (argb (image, 100, 0), 0xff000080u);

    const auto empty = drawBar (0.0);
    // Zero progress must leave all 202 × 20 pixels exactly the background colour.
    EXPECT_EQ (countNear (empty, { 0, 0, 202, 20 }, juce::Colour (0xff000080), 0), 202 * 20);
}

// Progress of 1, negative progress, progress above 1 and NaN all draw stripes.
TEST_F (ProgressFixture, FinishedOrUnknownProgressShowsStripes)
{
    // Stripes are the foreground colour at 0.85 alpha over the background.
    const auto stripeGreen =
        juce::Colour (0xff000080).overlaidWith (juce::Colour (0xff00ff00).withAlpha (0.85f));
    for (double progress : { 1.0, -1.0, 2.5, std::nan ("") })
    {
        const auto image = drawBar (progress);
        const juce::Rectangle<int> middleRow (1, 10, 200, 1);
        // The middle row's 200 inner pixels must hold more than 60 stripe pixels and more than 60
        // background pixels.
        EXPECT_GT (countNear (image, middleRow, stripeGreen, 3), 60) << progress;
        EXPECT_GT (countNear (image, middleRow, juce::Colour (0xff000080), 0), 60) << progress;
        // The tile keeps its one-pixel margin in the background colour.
        EXPECT_EQ (countNear (image, { 0, 0, 202, 1 }, juce::Colour (0xff000080), 0), 202)
            << progress;
    }

    // A bar without height has no stripes to move, and no stripe width to divide by.
    juce::Image flat (juce::Image::ARGB, 50, 1, true);
    {
        juce::Graphics g (flat);
        lnf.drawProgressBar (g, bar, 50, 0, -1.0, {});
    }
    EXPECT_EQ (argb (flat, 10, 0), 0xff000080u);
}

// Both bar colours are black, so any light pixel comes from the text. The brightest must be about
// 0xca, and every pixel must be grey, with red, green and blue equal.
TEST_F (ProgressFixture, TextIsLightGreyWhateverTheBarColours)
{
    bar.setColour (juce::ProgressBar::backgroundColourId, juce::Colours::black);
    bar.setColour (juce::ProgressBar::foregroundColourId, juce::Colours::black);
    const auto withText = drawBar (0.5, "50 %", 202, 40);
    EXPECT_NEAR (brightestRed (withText, { 0, 0, 202, 40 }), 0xca, 2);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 202; ++x)
        {
            const auto c = withText.getPixelAt (x, y);
            ASSERT_TRUE (c.getRed() == c.getGreen() && c.getGreen() == c.getBlue())
                << x << ", " << y;
        }

    const auto withoutText = drawBar (0.5, {}, 202, 40);
    // With no text the whole image stays black, so the 0xca above comes from the text alone.
    EXPECT_EQ (brightestRed (withoutText, { 0, 0, 202, 40 }), 0);
}

// The resizer bar's middle pixel is white at 0.4 over black while the mouse is over it or dragging
// it, and unlit otherwise.
TEST (Resizers, BarLightsOnlyUnderTheMouseAndTheCornerOnlyWhenHovered)
{
    ux::LookAndFeel lnf;
    const auto lit = juce::Colours::black.overlaidWith (juce::Colours::white.withAlpha (0.4f));

    struct BarCase
    {
        bool over, dragging, lit;
    };
    for (const auto& c : { BarCase{ false, false, false },
                           BarCase{ true, false, true },
                           BarCase{ false, true, true } })
    {
        const auto image = lnf_test::draw (
            8,
            40,
            [&] (juce::Graphics& g)
            { lnf.drawStretchableLayoutResizerBar (g, 8, 40, true, c.over, c.dragging); });
        EXPECT_EQ (image.getPixelAt (4, 20) == lit, c.lit) << c.over << c.dragging;
    }

    // The corner resizer's colour at (14, 14) is brightened by 0.5 only while the mouse is over
    // it; dragging makes no difference.
    const auto base = juce::Colour (0xff53566a);
    const std::tuple<bool, bool, juce::Colour> corners[] = {
        { false, false, base },
        { false, true, base },
        { true, false, base.brighter (0.5f) },
        { true, true, base.brighter (0.5f) },
    };
    for (const auto& [over, dragging, colour] : corners)
    {
        const auto image = lnf_test::draw (16,
                                           16,
                                           [&] (juce::Graphics& g)
                                           { lnf.drawCornerResizer (g, 16, 16, over, dragging); });
        EXPECT_EQ (image.getPixelAt (14, 14), colour) << over << dragging;
        // The top-left pixel keeps the black background in every case.
        EXPECT_EQ (argb (image, 1, 1), 0xff000000u);
    }
}
