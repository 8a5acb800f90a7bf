/*
 * Checks how UI::LookAndFeel draws progress bars and group component frames. ProgressBarLook puts
 * a ProgressBar, bound to its progress member, inside a parent that uses the look and feel under
 * test. It draws through drawProgressBar at a chosen size, since the size decides between the
 * circular and the linear form. GroupOutline draws a white frame with a given look and feel and
 * measures its stroke as the ink across one row of the left side. Each SetUp attaches the look and
 * feel, and each TearDown detaches it again.
 */
#include "tests/editor/LookAndFeelFixture.h"

namespace
{
/** A progress bar inside a parent, both drawn by the look and feel under test. */
class ProgressBarLook : public LookAndFeelFixture
{
protected:
    // The bar keeps a reference to this value, so it is declared before the bar and changing it
    // changes what draw shows.
    double progress = 0.5;
    juce::Component parent;
    juce::ProgressBar bar{ progress };

    void SetUp() override
    {
        parent.addAndMakeVisible (bar);
        // Set on the parent only. The bar finds it through its parent, and the opacity tests
        // depend on this.
        parent.setLookAndFeel (&lookAndFeel);
    }

    // Detached so that no component still refers to the look and feel when the fixture is
    // destroyed.
    void TearDown() override { parent.setLookAndFeel (nullptr); }

    // Sizes the bar first, because the drawing picks its form from the size. Progress comes from
    // the member and the text is empty.
    juce::Image draw (int width, int height)
    {
        bar.setSize (width, height);
        auto image = blankImage (width, height);
        juce::Graphics g (image);
        lookAndFeel.drawProgressBar (g, bar, width, height, progress, {});
        return image;
    }
};

struct OpacityCase
{
    juce::uint32 background;
    bool opaque;
};
} // namespace

TEST_F (ProgressBarLook, OpaqueExactlyWhenItsBackgroundIs)
{
    // With no colour set on the bar, the look and feel's own table colour decides the result.
    EXPECT_TRUE (lookAndFeel.isProgressBarOpaque (bar)) << "the table's 0xff707070";
    EXPECT_TRUE (bar.isOpaque());

    // Only a full alpha of 0xff counts as opaque: 0xfe is already not opaque.
    for (const auto c : { OpacityCase{ 0xff123456, true },
                          OpacityCase{ 0xfe123456, false },
                          OpacityCase{ 0x00000000, false },
                          OpacityCase{ 0xffffffff, true } })
    {
        bar.setColour (juce::ProgressBar::backgroundColourId, juce::Colour (c.background));
        EXPECT_EQ (lookAndFeel.isProgressBarOpaque (bar), c.opaque)
            << juce::String::toHexString (c.background);
        EXPECT_EQ (bar.isOpaque(), c.opaque) << "the bar's own flag follows its colour";
    }
}

// Only the bar's own colour and the look and feel's colour are consulted.
TEST_F (ProgressBarLook, ParentColourDoesNotCount)
{
    parent.setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0x80000000));
    EXPECT_TRUE (lookAndFeel.isProgressBarOpaque (bar));

    // A translucent look and feel colour makes the bar not opaque, even under a black parent.
    lookAndFeel.setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0x80707070));
    parent.setColour (juce::ProgressBar::backgroundColourId, juce::Colours::black);
    EXPECT_FALSE (lookAndFeel.isProgressBarOpaque (bar));
}

TEST_F (ProgressBarLook, SquareBarsAreCircularAndOthersLinear)
{
    // -1 is included alongside 0, 0.5 and 1, and both forms must draw for every value.
    for (const auto value : { 0.0, 0.5, 1.0, -1.0 })
    {
        progress = value;

        // The circular form is a ring: its middle stays empty.
        const auto circular = draw (40, 40);
        EXPECT_EQ (circular.getPixelAt (20, 20).getAlpha(), 0) << value;
        // The ring's top five rows carry more than ten pixels' worth of ink.
        EXPECT_GT (inkIn (circular, { 0, 0, 40, 5 }), 10.0) << value;

        // The linear form is a filled rounded bar.
        const auto linear = draw (41, 40);
        // 41 by 40 is no longer square, so the linear form is drawn and its middle is fully
        // opaque.
        EXPECT_EQ (linear.getPixelAt (20, 20).getAlpha(), 255) << value;
    }

    progress = 0.5;
    const auto linear = draw (41, 40);
    // At 0.5 the left part of the bar is the filled colour and the right part is the background
    // colour.
    EXPECT_TRUE (coloursClose (linear.getPixelAt (10, 20), juce::Colour (0xffff0618)));
    EXPECT_TRUE (coloursClose (linear.getPixelAt (30, 20), juce::Colour (0xff707070)));
}

//==============================================================================
namespace
{
/** A group component with a visible frame. */
class GroupOutline : public LookAndFeelFixture
{
protected:
    static constexpr int width = 200;
    static constexpr int height = 100;
    juce::GroupComponent group{ {}, "Group" };

    void SetUp() override
    {
        group.setLookAndFeel (&lookAndFeel);
        // A white outline colour makes the frame's ink easy to measure.
        group.setColour (juce::GroupComponent::outlineColourId, juce::Colours::white);
        group.setSize (width, height);
    }

    void TearDown() override { group.setLookAndFeel (nullptr); }

    /** The frame's ink across one row of its left side: its stroke width in pixels. */
    double leftSideWidth (juce::LookAndFeel& lf)
    {
        auto image = blankImage (width, height);
        {
            juce::Graphics g (image);
            lf.drawGroupComponentOutline (g,
                                          width,
                                          height,
                                          group.getText(),
                                          juce::Justification::left,
                                          group);
        }
        return inkIn (image, { 0, height / 2, 10, 1 });
    }
};
} // namespace

TEST_F (GroupOutline, FrameIsOnePixelWide)
{
    juce::LookAndFeel_V4 base;

    EXPECT_NEAR (leftSideWidth (lookAndFeel), 1.0, 0.05);
    // The plain V4 look and feel is drawn the same way, for comparison.
    EXPECT_NEAR (leftSideWidth (base), 2.0, 0.05) << "the base strokes twice as wide";
}

TEST_F (GroupOutline, DisabledGroupDrawsAtHalfAlpha)
{
    group.setEnabled (false);
    // A one-pixel line at half alpha gives 0.5 of ink.
    EXPECT_NEAR (leftSideWidth (lookAndFeel), 0.5, 0.05);
}

TEST_F (GroupOutline, TextUsesTheTableColour)
{
    // With the group's colour removed, the text colour comes from the look and feel's table.
    group.removeColour (juce::GroupComponent::outlineColourId);
    auto image = blankImage (width, height);
    {
        juce::Graphics g (image);
        lookAndFeel.drawGroupComponentOutline (g,
                                               width,
                                               height,
                                               "Group",
                                               juce::Justification::left,
                                               group);
    }

    // This area covers the title's text at the left of the frame's top edge.
    EXPECT_TRUE (
        coloursClose (mostOpaquePixel (image, { 8, 0, 60, 14 }), juce::Colour (0xff939393)));
}
