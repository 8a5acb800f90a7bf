/*
 * Checks how ux::LookAndFeel picks fonts and typefaces: createFontForHeight chooses a Helvetica
 * Neue style by height band, text-button fonts scale with the button height up to a cap, and label
 * fonts keep only the label font's height. Every font resolves to the embedded typeface, whose
 * bytes must match the font file on disk. It also checks the shared look and feel's lifetime
 * through DeletedAtShutdown::deleteAll and that the title-bar and window-button colour IDs are
 * set.
 */
#include "tests/util/LookAndFeelTestSupport.h"

#include <UtilityFontData.h>

namespace
{
const auto* const gui = ::testing::AddGlobalTestEnvironment (new lnf_test::GuiEnvironment());

// One parameter row: the height passed in, the expected style and the expected resulting height.
struct FontCase
{
    float height;
    const char* style;
    float expectedHeight;
};

class FontForHeight : public ::testing::TestWithParam<FontCase>
{
};
} // namespace

TEST_P (FontForHeight, StyleFollowsTheHeightAsPassedIn)
{
    const auto c = GetParam();
    const auto font = ux::LookAndFeel::createFontForHeight (c.height);
    EXPECT_EQ (font.getTypefaceName(), "Helvetica Neue");
    EXPECT_EQ (font.getTypefaceStyle(), c.style);
    EXPECT_FLOAT_EQ (font.getHeight(), c.expectedHeight);
}

// The cases sit on each side of 20 and 50, where the style changes; a height of 0 comes back as
// 0.1 in the Regular style.
INSTANTIATE_TEST_SUITE_P (LookAndFeel,
                          FontForHeight,
                          ::testing::Values (FontCase{ 19.99f, "Regular", 19.99f },
                                             FontCase{ 20.0f, "Thin", 20.0f },
                                             FontCase{ 49.99f, "Thin", 49.99f },
                                             FontCase{ 50.0f, "Ultra Light", 50.0f },
                                             FontCase{ 0.0f, "Regular", 0.1f }));

TEST (LookAndFeelFonts, TextButtonFontIsSixTenthsOfTheHeightCappedAt22)
{
    ux::LookAndFeel lnf;
    juce::TextButton button ("b");
    // Height times 0.6: 30 gives 18, 36 gives 21.6, 10 gives 6, and 40 would give 24 but is capped
    // at 22.
    const std::pair<int, float> cases[] = { { 30, 18.0f },
                                            { 40, 22.0f },
                                            { 36, 21.6f },
                                            { 10, 6.0f } };
    for (const auto& [height, expected] : cases)
    {
        const auto font = lnf.getTextButtonFont (button, height);
        EXPECT_NEAR (font.getHeight(), expected, 1.0e-4f) << "button height " << height;
        EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
        EXPECT_FALSE (font.isBold());
    }
}

TEST (LookAndFeelFonts, LabelFontKeepsOnlyTheHeightOfTheLabelsFont)
{
    ux::LookAndFeel lnf;
    juce::Label label ({}, "text");
    // A serif, bold label font: the result keeps its height of 12 and drops the family and the
    // bold style.
    label.setFont (juce::Font ("Serif", 12.0f, juce::Font::bold));

    const auto font = lnf.getLabelFont (label);
    EXPECT_EQ (font.getTypefaceName(), "Helvetica Neue");
    EXPECT_EQ (font.getTypefaceStyle(), "Regular");
    EXPECT_FLOAT_EQ (font.getHeight(), 12.0f);
    EXPECT_FALSE (font.isBold());
}

TEST (LookAndFeelFonts, EveryFontGetsTheEmbeddedTypeface)
{
    ux::LookAndFeel lnf;

    juce::MemoryBlock file;
    // PHASEWRIGHT_FONT_UTILITY is a compile-time macro naming the font file; the sizes are
    // compared first so that memcmp reads no further than both buffers.
    ASSERT_TRUE (juce::File (PHASEWRIGHT_FONT_UTILITY).loadFileAsData (file));
    ASSERT_EQ ((size_t) UtilityFontData::embeddedFontDataSize, file.getSize());
    EXPECT_EQ (std::memcmp (UtilityFontData::embeddedFontData, file.getData(), file.getSize()), 0);

    // A named font, a bold font of another family and a default font must all map to the same
    // embedded typeface.
    for (const auto& font : { juce::Font ("Helvetica Neue", "Thin", 30.0f),
                              juce::Font ("Courier", 12.0f, juce::Font::bold),
                              juce::Font() })
    {
        auto typeface = lnf.getTypefaceForFont (font);
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), "Lato");
        EXPECT_EQ (typeface->getStyle(), "Light");
    }
}

TEST (LookAndFeelSingleton, OneSharedInstanceUntilShutdownThenAFreshOne)
{
    auto* first = ux::LookAndFeel::getInstance();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (ux::LookAndFeel::getInstance(), first);

    {
        // Another look and feel, built and dropped directly, leaves the shared one alone.
        ux::LookAndFeel other;
    }
    EXPECT_EQ (ux::LookAndFeel::getInstance(), first);

    // deleteAll is expected to delete the shared look and feel; the new instance starts with an
    // empty knob shadow cache.
    juce::DeletedAtShutdown::deleteAll();
    auto* fresh = ux::LookAndFeel::getInstance();
    ASSERT_NE (fresh, nullptr);
    EXPECT_TRUE (fresh->getKnobShadowCache().empty());
    // Deleting it leaves later tests to build their own shared instance.
    delete fresh;
}

TEST (LookAndFeelSingleton, OwnTitleBarColoursAreSet)
{
    ux::LookAndFeel lnf;
    // isColourSpecified shows the constructor set each of these IDs; std::hex prints a failing ID
    // in hex.
    for (auto id : { ux::titleBarBackgroundColourId,
                     ux::titleBarLowerBandColourId,
                     ux::titleBarBottomLineColourId,
                     ux::titleBarTextColourId,
                     ux::windowButtonLayer1ColourId,
                     ux::windowButtonLayer2ColourId,
                     ux::windowButtonLayer3ColourId,
                     ux::windowButtonSymbolColourId })
        EXPECT_TRUE (lnf.isColourSpecified (id)) << std::hex << id;

    // Title text and background must differ, so the text stays visible.
    EXPECT_NE (lnf.findColour (ux::titleBarTextColourId),
               lnf.findColour (ux::titleBarBackgroundColourId));
}
