/*
 * Checks UI::LookAndFeel's choice of typefaces and its shapes and file images. getTypefaceForFont
 * is driven by a table of placeholder names and style strings, and each result is checked for its
 * family and style. A second test checks that the embedded faces really carry glyph outlines. The
 * shapes are compared with those of the framework's V3 and V4 looks through their path strings.
 */
#include "tests/editor/LookAndFeelFixture.h"

namespace
{
struct TypefaceCase
{
    const char* typefaceName;
    const char* style;
    const char* expectedFamily;
    const char* expectedStyle;
};

// The platform's placeholder names. The table keeps raw pointers into these strings, so they are
// defined first in this file and are initialised before it.
const juce::String defaultMonospaced = juce::Font::getDefaultMonospacedFontName();
const juce::String defaultSans = juce::Font::getDefaultSansSerifFontName();
const juce::String defaultSerif = juce::Font::getDefaultSerifFontName();

// The embedded faces: JetBrains Mono ExtraLight ("monospace_ttf"), Inter Medium
// ("fontmedium_otf") and Inter Thin ("fontthin_otf").
const TypefaceCase typefaceCases[] = {
    { defaultMonospaced.toRawUTF8(), "Regular", "JetBrains Mono", "ExtraLight" },
    { defaultMonospaced.toRawUTF8(), "Bold", "JetBrains Mono", "ExtraLight" },
    { defaultSans.toRawUTF8(), "Bold", "Inter", "Medium" },
    { defaultSans.toRawUTF8(), "Bold Italic", "Inter", "Medium" },
    { "DejaVu Serif", "Italic Bold", "Inter", "Medium" },
    { defaultSans.toRawUTF8(), "Regular", "Inter", "Thin" },
    { defaultSerif.toRawUTF8(), "Regular", "Inter", "Thin" },
    { "DejaVu Sans", "SemiBold", "Inter", "Thin" },
    { defaultSans.toRawUTF8(), "bold", "Inter", "Thin" },
    { defaultSans.toRawUTF8(), "Boldface", "Inter", "Thin" },
    { defaultSans.toRawUTF8(), "Italic", "Inter", "Thin" },
};
} // namespace

using LookAndFeelTypefaces = LookAndFeelFixture;

// The monospaced placeholder always gives the monospaced face. Any other name gives the medium
// face only when the style holds the exact word "Bold". Lowercase "bold", "Boldface" and
// "SemiBold" all fall to the thin face.
TEST_F (LookAndFeelTypefaces, FaceFollowsThePlaceholderAndTheWordBoldInTheStyle)
{
    for (const auto& c : typefaceCases)
    {
        const juce::Font font (c.typefaceName, c.style, 14.0f);
        const auto typeface = lookAndFeel.getTypefaceForFont (font);

        // ASSERT stops the test here, before a null typeface could be dereferenced below.
        ASSERT_NE (typeface, nullptr) << c.typefaceName << " / " << c.style;
        EXPECT_EQ (typeface->getName(), c.expectedFamily) << c.typefaceName << " / " << c.style;
        EXPECT_EQ (typeface->getStyle(), c.expectedStyle) << c.typefaceName << " / " << c.style;
    }
}

// Regular and Bold pick the thin and the medium face, so both embedded faces are tried.
TEST_F (LookAndFeelTypefaces, EmbeddedFacesDrawText)
{
    // A typeface made from the embedded data must really carry outlines, not an empty face.
    for (const auto* style : { "Regular", "Bold" })
    {
        const auto typeface =
            lookAndFeel.getTypefaceForFont (juce::Font (defaultSans, style, 14.0f));
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface->getGlyphPositions ("W", glyphs, offsets);
        // "W" must map to exactly one glyph before its outline is read.
        ASSERT_EQ (glyphs.size(), 1) << style;

        juce::Path outline;
        typeface->getOutlineForGlyph (glyphs[0], outline);
        EXPECT_FALSE (outline.isEmpty()) << style;
    }
}

//==============================================================================
using LookAndFeelShapes = LookAndFeelFixture;

TEST_F (LookAndFeelShapes, CrossIsTheV3CrossInABoxTwiceAsWideAsHigh)
{
    const auto cross = lookAndFeel.getCrossShape (10.0f);
    const auto bounds = cross.getBounds();

    // Path strings compare the whole outline point by point, not just its bounds.
    EXPECT_EQ (cross.toString(), juce::LookAndFeel_V3().getCrossShape (10.0f).toString());
    EXPECT_NE (cross.toString(), juce::LookAndFeel_V4().getCrossShape (10.0f).toString());

    // The V3 cross is square, so it fills the box's height and sits in its middle.
    EXPECT_NEAR (bounds.getHeight(), 10.0f, 1.0e-3f);
    // The box for 10 is 20 wide, so a centre at x 10 puts the 10-wide cross in the box's middle.
    EXPECT_NEAR (bounds.getWidth(), 10.0f, 1.0e-3f);
    EXPECT_NEAR (bounds.getCentreX(), 10.0f, 1.0e-3f);
    EXPECT_GE (bounds.getY(), -1.0e-3f);
}

TEST_F (LookAndFeelShapes, TickStaysTheV4Tick)
{
    // Only the cross differs from V4; the tick does not.
    EXPECT_EQ (lookAndFeel.getTickShape (10.0f).toString(),
               juce::LookAndFeel_V4().getTickShape (10.0f).toString());
}

TEST_F (LookAndFeelShapes, SpinningWaitAnimationDrawsNothing)
{
    auto image = blankImage (40, 40);
    juce::Graphics g (image);
    lookAndFeel.drawSpinningWaitAnimation (g, juce::Colours::white, 0, 0, 40, 40);

    // No ink at all anywhere in the 40 by 40 image.
    EXPECT_EQ (inkIn (image), 0.0);
}

TEST_F (LookAndFeelShapes, FileImagesAreTheFrameworksKeptFromTheFirstCall)
{
    juce::LookAndFeel_V4 base;

    const auto* folder = lookAndFeel.getDefaultFolderImage();
    const auto* document = lookAndFeel.getDefaultDocumentFileImage();

    ASSERT_NE (folder, nullptr);
    ASSERT_NE (document, nullptr);
    // A second call returns the same pointer, so the image is kept from the first call.
    EXPECT_EQ (lookAndFeel.getDefaultFolderImage(), folder);
    EXPECT_EQ (lookAndFeel.getDefaultDocumentFileImage(), document);
    // Equal bounds with the V4 images show that the framework's drawables are used.
    EXPECT_EQ (folder->getDrawableBounds(), base.getDefaultFolderImage()->getDrawableBounds());
    EXPECT_EQ (document->getDrawableBounds(),
               base.getDefaultDocumentFileImage()->getDrawableBounds());
}
