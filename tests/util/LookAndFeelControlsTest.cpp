/*
 * Draws buttons, text editors, labels and combo boxes through ux::LookAndFeel off screen and
 * checks single pixels or pixel counts against colours derived from each control's own colours.
 * Each fixture attaches the look and feel in SetUp and detaches it in TearDown, so no component
 * still points at it when the members are destroyed. Expected colours are built by overlaying the
 * modified fill on black, because the helper images start black, as the empty-drawing checks
 * assume. Small per-channel tolerances from channelDistance absorb antialiasing and rounding.
 */
#include "tests/util/LookAndFeelTestSupport.h"

using namespace lnf_test;

namespace
{
// Registered during static initialisation, so the GUI environment exists before any test runs.
const auto* const gui = ::testing::AddGlobalTestEnvironment (new GuiEnvironment());

// Taken from the look and feel's own constant, so the ring checks follow it if it changes.
const juce::Colour focusRing (ux::LookAndFeel::focusRingColour);

/** A button that shows only its background, so that pixels probe the look and feel's fill. */
class PlainButton : public juce::Button
{
public:
    explicit PlainButton (const juce::String& name) : juce::Button (name) {}
    // A coloured, non-grey fill, so changes in saturation and alpha show up in the pixels.
    juce::Colour fill{ 0xff3080c0 };

    // Only the background is drawn, with no text, so a sampled pixel shows the look and feel's
    // fill alone.
    void paintButton (juce::Graphics& g, bool over, bool down) override
    {
        getLookAndFeel().drawButtonBackground (g, *this, fill, over, down);
    }
};

/** A window holding one button, drawn by its own look and feel. */
struct ButtonFixture : public ::testing::Test
{
    ux::LookAndFeel lnf;
    HeadlessWindow window;
    PlainButton button{ "button" };

    void SetUp() override
    {
        window.setLookAndFeel (&lnf);
        window.addAndMakeVisible (button);
        button.setBounds (10, 10, 80, 40);
    }

    void TearDown() override { window.setLookAndFeel (nullptr); }

    // (40, 20) is the middle of the 80 by 40 button in its own coordinates.
    juce::Colour centre() { return render (button).getPixelAt (40, 20); }
};
} // namespace

TEST_F (ButtonFixture, FillIsTheColourWithSaturationAndAlphaByState)
{
    // Enabled: saturation times 0.9 and alpha times 0.9, seen over black, within 3 per channel.
    const auto expectedEnabled = juce::Colours::black.overlaidWith (
        button.fill.withMultipliedSaturation (0.9f).withMultipliedAlpha (0.9f));
    EXPECT_LE (channelDistance (centre(), expectedEnabled), 3);

    button.setEnabled (false);
    const auto expectedDisabled = juce::Colours::black.overlaidWith (
        button.fill.withMultipliedSaturation (0.9f).withMultipliedAlpha (0.5f));
    EXPECT_LE (channelDistance (centre(), expectedDisabled), 3);
    // Disabling lowers the alpha to 0.5 but keeps the hue; a saturation above 0.3 shows the button
    // was not turned grey.
    EXPECT_GT (centre().getSaturation(), 0.3f);
}

TEST_F (ButtonFixture, OnlyTheExactMonochromeMarkerTakesTheHueOfADisabledButton)
{
    struct Case
    {
        const char* name;
        bool enabled;
        bool grey;
    };
    // Greying needs both the exact, case-sensitive marker in the name and a disabled button: the
    // marker on an enabled button, or in other letter case, keeps the colour.
    const Case cases[] = {
        { "play disabled_monochrome", false, true },
        { "play disabled_monochrome", true, false },
        { "play Disabled_Monochrome", false, false },
    };

    for (const auto& c : cases)
    {
        button.setName (c.name);
        button.setEnabled (c.enabled);
        const auto pixel = centre();
        // Grey means the three channels are equal.
        EXPECT_EQ (pixel.getRed() == pixel.getGreen() && pixel.getGreen() == pixel.getBlue(),
                   c.grey)
            << c.name << " enabled " << c.enabled;
    }

    // Grey and at half alpha: over black the grey is about half the colour's brightness.
    button.setName ("disabled_monochrome");
    button.setEnabled (false);
    // The expected grey is the disabled fill with its saturation set to zero, still at alpha 0.5
    // over black.
    const auto expected = juce::Colours::black.overlaidWith (
        button.fill.withMultipliedSaturation (0.9f).withMultipliedAlpha (0.5f).withSaturation (
            0.0f));
    EXPECT_LE (channelDistance (centre(), expected), 3);
}

TEST_F (ButtonFixture, FocusSaturatesAndOnlyTheFocusedButtonGetsTheRing)
{
    const auto unfocused = centre();
    // (40, 0) lies on the button's top edge, where the ring would be drawn; unfocused, it is more
    // than 40 away from the ring colour.
    const auto ringPixel = [this] { return render (button).getPixelAt (40, 0); };
    EXPECT_GT (channelDistance (ringPixel(), focusRing), 40);

    button.setWantsKeyboardFocus (true);
    button.grabKeyboardFocus();
    ASSERT_TRUE (button.hasKeyboardFocus (false));
    // Focus raises the fill's saturation by more than 0.05 and brings the ring in.
    EXPECT_GT (centre().getSaturation(), unfocused.getSaturation() + 0.05f);
    EXPECT_LE (channelDistance (ringPixel(), focusRing), 40);

    // Focus on a child saturates the same way, without the ring.
    juce::Component child;
    child.setWantsKeyboardFocus (true);
    button.addAndMakeVisible (child);
    child.setBounds (0, 0, 1, 1);
    child.grabKeyboardFocus();
    // hasKeyboardFocus (true) counts focused children and false counts only the button itself; the
    // ring follows the second, while the saturation follows the first.
    ASSERT_TRUE (button.hasKeyboardFocus (true));
    ASSERT_FALSE (button.hasKeyboardFocus (false));
    EXPECT_GT (centre().getSaturation(), unfocused.getSaturation() + 0.05f);
    EXPECT_GT (channelDistance (ringPixel(), focusRing), 40);
}

TEST_F (ButtonFixture, HoverAndPressDoNotChangeTheFill)
{
    // Drawing through drawButtonBackground directly lets the over and down flags be set without
    // simulating the mouse.
    const auto idle =
        lnf_test::draw (80,
                        40,
                        [this] (juce::Graphics& g)
                        { lnf.drawButtonBackground (g, button, button.fill, false, false); });
    for (auto [over, down] : { std::pair{ true, false }, std::pair{ true, true } })
    {
        const auto other =
            lnf_test::draw (80,
                            40,
                            [&] (juce::Graphics& g)
                            { lnf.drawButtonBackground (g, button, button.fill, over, down); });
        // The same count from countDifferent, then exact ARGB matches on a 3-pixel grid, show that
        // the over and down fills equal the idle one.
        EXPECT_EQ (countDifferent (other, { 0, 0, 80, 40 }, {}, -1),
                   countDifferent (idle, { 0, 0, 80, 40 }, {}, -1));
        for (int y = 0; y < 40; y += 3)
            for (int x = 0; x < 80; x += 3)
                ASSERT_EQ (argb (other, x, y), argb (idle, x, y));
    }
}

TEST_F (ButtonFixture, ConnectedEdgesSquareTheCornersTheyMeet)
{
    // Connecting left and top squares both top corners and both left corners, so only the
    // bottom-right corner stays curved.
    button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnTop);
    const auto image = render (button);
    const auto background = juce::Colours::black;

    // A curved corner leaves its outermost pixel empty; a square one fills it.
    EXPECT_GT (channelDistance (image.getPixelAt (1, 1), background), 20);
    EXPECT_GT (channelDistance (image.getPixelAt (78, 1), background), 20);
    EXPECT_GT (channelDistance (image.getPixelAt (1, 38), background), 20);
    EXPECT_LE (channelDistance (image.getPixelAt (78, 38), background), 20);
}

TEST_F (ButtonFixture, AButtonTooSmallToFillStillGetsTheCursor)
{
    // One pixel wide is too narrow for any fill to be drawn.
    button.setSize (1, 40);
    const auto image =
        lnf_test::draw (1,
                        40,
                        [this] (juce::Graphics& g)
                        { lnf.drawButtonBackground (g, button, button.fill, false, false); });
    // Nothing is drawn, yet the button's cursor is still the pointing hand.
    EXPECT_EQ (countDifferent (image, { 0, 0, 1, 40 }, juce::Colours::black, 0), 0);
    EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

namespace
{
struct EditorFixture : public ::testing::Test
{
    ux::LookAndFeel lnf;
    HeadlessWindow window;
    juce::TextEditor editor;
    // Green and red outline colours keep the thin and focused outlines apart when pixels are
    // counted.
    const juce::Colour outline{ 0xff20c020 };
    const juce::Colour focused{ 0xffc02020 };

    void SetUp() override
    {
        window.setLookAndFeel (&lnf);
        window.addAndMakeVisible (editor);
        editor.setBounds (0, 0, 120, 30);
        editor.setColour (juce::TextEditor::outlineColourId, outline);
        editor.setColour (juce::TextEditor::focusedOutlineColourId, focused);
    }

    void TearDown() override { window.setLookAndFeel (nullptr); }

    // The top edge's middle: under the thin outline at y 0 and the thick one at y 1.
    juce::Image outlineImage()
    {
        return lnf_test::draw (120,
                               30,
                               [this] (juce::Graphics& g)
                               { lnf.drawTextEditorOutline (g, 120, 30, editor); });
    }
};
} // namespace

TEST_F (EditorFixture, OutlineFollowsFocusReadOnlyAndEnabled)
{
    struct Case
    {
        bool focus;
        bool readOnly;
        bool enabled;
        int expect; // 0 none, 1 thin outline, 2 focused outline
    };
    // A read-only editor falls back to the thin outline even when focused, and a disabled one gets
    // no outline.
    const Case cases[] = {
        { false, false, true, 1 },
        { true, false, true, 2 },
        { true, true, true, 1 },
        { false, false, false, 0 },
    };

    for (const auto& c : cases)
    {
        editor.setEnabled (c.enabled);
        editor.setReadOnly (c.readOnly);
        if (c.focus)
        {
            editor.setWantsKeyboardFocus (true);
            editor.grabKeyboardFocus();
            ASSERT_TRUE (editor.hasKeyboardFocus (true));
        }
        else
        {
            // The cases share one editor, so focus left by an earlier case is cleared here.
            juce::Component::unfocusAllComponents();
        }

        const auto image = outlineImage();
        // A tolerance of 60 per channel counts antialiased edge pixels as well as solid ones.
        const auto greens = countNear (image, { 0, 0, 120, 30 }, outline, 60);
        const auto reds = countNear (image, { 0, 0, 120, 30 }, focused, 60);
        const auto label = testing::Message() << "focus " << c.focus << " readOnly " << c.readOnly
                                              << " enabled " << c.enabled;
        EXPECT_EQ (greens > 0, c.expect == 1) << label;
        EXPECT_EQ (reds > 0, c.expect == 2) << label;
        if (c.expect == 2)
            EXPECT_LE (channelDistance (image.getPixelAt (60, 1), focused), 10) << label;
    }
}

TEST (LookAndFeelLabel, DisabledLabelBeingEditedGetsAFrameInItsBackgroundColour)
{
    ux::LookAndFeel lnf;
    HeadlessWindow window;
    window.setLookAndFeel (&lnf);
    juce::Label label ({}, "x");
    window.addAndMakeVisible (label);
    label.setBounds (0, 0, 100, 30);
    label.setColour (juce::Label::backgroundColourId, juce::Colour (0xff2040a0));
    label.setColour (juce::Label::outlineColourId, juce::Colour (0xffffffff));
    label.setEditable (true);
    // The editor is opened while the label is still enabled and the label is then disabled; the
    // assert confirms that editing survives this.
    label.showEditor();
    label.setEnabled (false);
    ASSERT_TRUE (label.isBeingEdited());

    const auto image =
        lnf_test::draw (100, 30, [&] (juce::Graphics& g) { lnf.drawLabel (g, label); });
    // No white appears, so the white outline colour is not used; the frame at (50, 1) is in the
    // background colour instead.
    EXPECT_EQ (countNear (image, { 0, 0, 100, 30 }, juce::Colours::white, 40), 0);
    EXPECT_LE (channelDistance (image.getPixelAt (50, 1), juce::Colour (0xff2040a0)), 4);
    // Detached before lnf goes out of scope.
    window.setLookAndFeel (nullptr);
}

namespace
{
struct ComboFixture : public ::testing::Test
{
    ux::LookAndFeel lnf;
    // On the desktop by itself, so that it keeps the focus when it is disabled.
    Headless<juce::ComboBox> box;

    void SetUp() override
    {
        box.setLookAndFeel (&lnf);
        box.setBounds (0, 0, 150, 30);
        box.show();
        box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff202020));
        box.setColour (juce::ComboBox::arrowColourId, juce::Colours::white);
        // grabKeyboardFocus in focus() needs the box to want keyboard focus.
        box.setWantsKeyboardFocus (true);
    }

    void TearDown() override { box.setLookAndFeel (nullptr); }

    void focus()
    {
        box.grabKeyboardFocus();
        ASSERT_TRUE (box.hasKeyboardFocus (false));
    }

    juce::Image drawBox()
    {
        return lnf_test::draw (150,
                               30,
                               [this] (juce::Graphics& g)
                               { lnf.drawComboBox (g, 150, 30, false, 120, 0, 30, 30, box); });
    }
};
} // namespace

TEST_F (ComboFixture, FocusedBoxGetsTheRingAndFullArrows)
{
    focus();
    const auto image = drawBox();
    // More than 100 pixels near the ring colour count as a drawn ring.
    EXPECT_GT (countNear (image, { 0, 0, 150, 30 }, focusRing, 30), 100);
    // (135, 11) lies inside the arrow button's area; red at 255 shows the white arrow drawn at
    // full alpha.
    EXPECT_EQ (image.getPixelAt (135, 11).getRed(), 255);
}

TEST_F (ComboFixture, FocusedButDisabledBoxHasNoRingAndFaintArrows)
{
    // Disabled before focusing; the assert in focus() confirms the box still took focus.
    box.setEnabled (false);
    focus();
    const auto image = drawBox();
    EXPECT_EQ (countNear (image, { 0, 0, 150, 30 }, focusRing, 30), 0);

    // Arrow at alpha 0.3 over 0xff202020.
    const auto expected =
        juce::Colour (0xff202020).overlaidWith (juce::Colours::white.withAlpha (0.3f));
    EXPECT_LE (channelDistance (image.getPixelAt (135, 11), expected), 3);
}
