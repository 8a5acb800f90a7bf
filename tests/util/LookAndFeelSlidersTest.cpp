/*
 * Draws rotary knobs and linear slider thumbs through ux::LookAndFeel and probes their pixels.
 * KnobPicture samples the value ring by angle from twelve o'clock, mapping the 48-unit design
 * square onto the rendered size, so tests can ask whether warm value-arc pixels or any lit pixels
 * lie at an angle. The slider's name carries flags: "no_scale" removes the ring, and "pan" or
 * "stereo width" make the arc start at twelve o'clock. Other tests cover the per-size knob shadow
 * cache, the forced rotary style, the shape paths, and the thumb arrow and circle helpers.
 */
#include "tests/util/LookAndFeelTestSupport.h"

#include "util/LookAndFeel_KnobShapes.h"

#include <cmath>

using namespace lnf_test;

namespace
{
const auto* const gui = ::testing::AddGlobalTestEnvironment (new GuiEnvironment());

// Angles below are in radians, clockwise from twelve o'clock.
constexpr float pi = juce::MathConstants<float>::pi;

// The value arc's colours are warm; the rest track, the notches and the body are grey.
bool isWarm (juce::Colour c) { return c.getRed() > 150 && c.getRed() - c.getBlue() > 80; }

// image is the rendered slider, scale is its size over the design's 48 units, and pivot is the
// knob's centre in pixels.
struct KnobPicture
{
    juce::Image image;
    float scale;
    juce::Point<float> pivot;

    /** Pixels on the value ring around a clockwise angle from twelve o'clock. */
    int
    count (float angle, const std::function<bool (juce::Colour)>& test, float spread = 0.25f) const
    {
        // Samples every 0.02 rad within the spread and every 0.4 design units from radius 18.8 to
        // 21.2; each point is scaled to pixels before it is tested.
        int n = 0;
        for (float a = angle - spread; a <= angle + spread; a += 0.02f)
            for (float r = 18.8f; r <= 21.2f; r += 0.4f)
            {
                // x = sin a and y = -cos a, because screen y grows downward: a = 0 gives (0, -1),
                // straight up, and a = pi / 2 gives (1, 0), to the right.
                const auto p = pivot + juce::Point<float> (std::sin (a), -std::cos (a)) * r * scale;
                // Points outside the image are skipped, not read.
                const auto x = (int) std::floor (p.x), y = (int) std::floor (p.y);
                if (x >= 0 && y >= 0 && x < image.getWidth() && y < image.getHeight()
                    && test (image.getPixelAt (x, y)))
                    ++n;
            }
        return n;
    }

    int warm (float angle) const { return count (angle, isWarm); }
    int lit (float angle) const
    {
        // Brightness above 0.15 catches the grey rest track as well as the warm arc.
        return count (angle, [] (juce::Colour c) { return c.getBrightness() > 0.15f; });
    }
};

struct KnobFixture : public ::testing::Test
{
    ux::LookAndFeel lnf;
    juce::Slider slider{ juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };

    void SetUp() override
    {
        slider.setLookAndFeel (&lnf);
        slider.setRange (0.0, 1.0);
    }

    void TearDown() override { slider.setLookAndFeel (nullptr); }

    KnobPicture knob (const juce::String& name, int size, double value)
    {
        slider.setName (name);
        slider.setSize (size, size);
        slider.setValue (value, juce::dontSendNotification);
        // The knob is designed in a 48-unit square with its pivot at (24, 26): a size of 96 gives
        // scale 2 and a pivot at (48, 52).
        const auto s = (float) size / 48.0f;
        return { render (slider), s, { 24.0f * s, 26.0f * s } };
    }
};
} // namespace

TEST_F (KnobFixture, KnobsOf36PixelsOrLessAndNoScaleKnobsHaveNoRing)
{
    struct Case
    {
        const char* name;
        int size;
        bool ring;
    };
    // The ring appears from 37 pixels up; "no_scale" anywhere in the name removes it, even at 96.
    const Case cases[] = {
        { "gain", 36, false },          { "gain", 37, true },          { "gain", 96, true },
        { "gain no_scale", 96, false }, { "no_scale pan", 96, false },
    };

    for (const auto& c : cases)
    {
        // At the maximum a ring is lit all round, in the value arc's warm colours.
        const auto picture = knob (c.name, c.size, 1.0);
        // Probes at nine, twelve and three o'clock.
        const auto ringPixels =
            picture.warm (-0.5f * pi) + picture.warm (0.0f) + picture.warm (0.5f * pi);
        EXPECT_EQ (ringPixels > 0, c.ring) << c.name << " at " << c.size;
    }
}

TEST_F (KnobFixture, RinglessKnobIsEnlargedAndLifted)
{
    // At 36 px the knob is drawn at scale 1 from (-6, -8.67): the body's top edge (radius 16.2
    // about (24, 26)) sits at y 1.1 and its bottom at y 33.5.
    const auto image = knob ("gain", 36, 0.5).image;
    // Column x 18 crosses the body near its middle: dark at y 0, lit at y 3, dark again at y 35.
    const auto column = [&] (int y) { return image.getPixelAt (18, y).getBrightness(); };
    EXPECT_LT (column (0), 0.02f);
    EXPECT_GT (column (3), 0.05f);
    EXPECT_LT (column (35), 0.02f);
}

TEST_F (KnobFixture, UnipolarArcRunsFromTheMinimumToTheValue)
{
    // At the minimum no arc is drawn, yet the grey rest track is still lit at twelve o'clock.
    const auto atMinimum = knob ("gain", 96, 0.0);
    for (auto a : { -0.7f * pi, 0.0f, 0.7f * pi })
        EXPECT_EQ (atMinimum.warm (a), 0) << a;
    EXPECT_GT (atMinimum.lit (0.0f), 0); // the rest track

    const auto atMaximum = knob ("gain", 96, 1.0);
    for (auto a : { -0.7f * pi, 0.0f, 0.7f * pi })
        EXPECT_GT (atMaximum.warm (a), 10) << a;
    // pi is six o'clock, in the gap between the ring's ends, where nothing is drawn.
    EXPECT_EQ (atMaximum.lit (pi), 0); // the gap at the bottom stays empty
}

TEST_F (KnobFixture, BipolarArcRunsFromTwelveOClockToTheValue)
{
    for (const auto* name : { "pan", "stereo width" })
    {
        // At 0 the arc covers only the left side and at 1 only the right; at 0.5 no warm pixel
        // appears, but the rest track stays lit on both sides.
        const auto left = knob (name, 96, 0.0);
        EXPECT_GT (left.warm (-0.4f * pi), 10) << name;
        EXPECT_EQ (left.warm (0.4f * pi), 0) << name;

        const auto right = knob (name, 96, 1.0);
        EXPECT_EQ (right.warm (-0.4f * pi), 0) << name;
        EXPECT_GT (right.warm (0.4f * pi), 10) << name;

        const auto centre = knob (name, 96, 0.5);
        for (auto a : { -0.6f * pi, -0.2f * pi, 0.2f * pi, 0.6f * pi })
        {
            EXPECT_EQ (centre.warm (a), 0) << name << " " << a;
            EXPECT_GT (centre.lit (a), 0) << name << " " << a;
        }
    }
}

TEST_F (KnobFixture, ShadowIsRenderedOncePerSizeAndShared)
{
    knob ("a", 40, 0.2);
    ASSERT_EQ (lnf.getKnobShadowCache().size(), 1u);
    const auto* pixels = lnf.getKnobShadowCache().at (40).getPixelData();
    // 40 * 18 / 48 = 15, so the shadow image for a 40-pixel knob is 55 pixels wide.
    const auto side = (int) (40.0f * 18.0f / 48.0f) + 40;
    EXPECT_EQ (lnf.getKnobShadowCache().at (40).getWidth(), side);

    // Another name and value at the same size add no entry and keep the same pixel buffer, so the
    // shadow is not rendered again.
    knob ("b", 40, 0.9);
    knob ("a", 40, 0.2);
    EXPECT_EQ (lnf.getKnobShadowCache().size(), 1u);
    EXPECT_EQ (lnf.getKnobShadowCache().at (40).getPixelData(), pixels);

    // A new size, 41, adds a second entry.
    knob ("c", 41, 0.2);
    EXPECT_EQ (lnf.getKnobShadowCache().size(), 2u);

    // Ringless knobs are keyed by their enlarged size: 30 px draws at 40.
    knob ("d", 30, 0.2);
    EXPECT_EQ (lnf.getKnobShadowCache().size(), 2u);
    EXPECT_EQ (lnf.getKnobShadowCache().at (40).getPixelData(), pixels);
}

TEST_F (KnobFixture, RotaryParametersAreIgnoredAndTheStyleIsForced)
{
    const auto before = knob ("gain", 64, 0.3).image;
    // New start and end angles must leave the image unchanged, checked pixel by pixel.
    slider.setRotaryParameters (0.0f, pi, true);
    const auto after = knob ("gain", 64, 0.3).image;
    EXPECT_EQ (countDifferent (after, { 0, 0, 64, 64 }, {}, -1),
               countDifferent (before, { 0, 0, 64, 64 }, {}, -1));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ (argb (after, x, y), argb (before, x, y)) << x << ", " << y;

    juce::Slider linear (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    juce::Image image (juce::Image::ARGB, 50, 50, true);
    juce::Graphics g (image);
    // Drawing a linear slider as a knob switches its style to RotaryHorizontalVerticalDrag and
    // turns on unclipped painting.
    lnf.drawRotarySlider (g, 0, 0, 50, 50, 0.5f, 0.0f, 1.0f, linear);
    EXPECT_EQ (linear.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_TRUE (linear.isPaintingUnclipped());
}

TEST_F (KnobFixture, KnobWithoutAreaDrawsNothingAndCachesNoShadow)
{
    const auto image =
        lnf_test::draw (20,
                        20,
                        [this] (juce::Graphics& g)
                        { lnf.drawRotarySlider (g, 5, 5, 0, 30, 0.5f, 0.0f, 1.0f, slider); });
    EXPECT_EQ (countDifferent (image, { 0, 0, 20, 20 }, juce::Colours::black, 0), 0);
    // Even a zero-sized draw stores an entry under size 0, holding an invalid image.
    ASSERT_EQ (lnf.getKnobShadowCache().count (0), 1u);
    EXPECT_FALSE (lnf.getKnobShadowCache().at (0).isValid());
}

TEST (KnobShapes, ArtworkLiesInItsSquareAndTheCapTurnsAboutThePivot)
{
    // Built on its own, with no look and feel.
    const ux::LookAndFeel::KnobShapes shapes;
    const juce::Rectangle<float> square (0.0f, 0.0f, 48.0f, 48.0f);
    for (const auto* p : { &shapes.trackPath,
                           &shapes.restPath,
                           &shapes.valuePath,
                           &shapes.bodyPath1,
                           &shapes.capPath1,
                           &shapes.capPath8,
                           &shapes.capHighlightPath2 })
    {
        EXPECT_FALSE (p->isEmpty());
        // Every listed path is non-empty and fits the 48-unit square.
        EXPECT_TRUE (square.contains (p->getBounds()));
    }

    // The shadow outline is round about the pivot, so the turning shadow keeps its place.
    const auto cap = shapes.capPath1.getBounds();
    // The same pivot, (24, 26), that KnobFixture uses.
    EXPECT_NEAR (cap.getCentreX(), 24.0f, 0.01f);
    EXPECT_NEAR (cap.getCentreY(), 26.0f, 0.01f);
}

namespace
{
class SmallThumbs : public ux::LookAndFeel
{
public:
    // A radius of 2 is the largest for which thumbs are skipped, as the test below checks.
    int getSliderThumbRadius (juce::Slider&) override { return 2; }
};

// Whether a disc at the value and arrows at the two ends are expected for a style.
struct ThumbCase
{
    juce::Slider::SliderStyle style;
    bool disc;
    bool arrows;
};
} // namespace

TEST (LinearThumbs, DiscsAtTheValueAndGreyArrowsAtTheEnds)
{
    ux::LookAndFeel lnf;
    // Plain horizontal gets a disc only, two-value arrows only, three-value both, and LinearBar
    // neither.
    const ThumbCase cases[] = {
        { juce::Slider::LinearHorizontal, true, false },
        { juce::Slider::TwoValueHorizontal, false, true },
        { juce::Slider::ThreeValueHorizontal, true, true },
        { juce::Slider::LinearBar, false, false },
    };

    for (const auto& c : cases)
    {
        juce::Slider slider (c.style, juce::Slider::NoTextBox);
        slider.setColour (juce::Slider::thumbColourId, juce::Colours::white);
        slider.setSize (200, 40);
        // Arrows are sampled r pixels above and below the track's centre line at y 20.
        const auto r = (float) (lnf.getSliderThumbRadius (slider) - 2);

        const auto image = lnf_test::draw (200,
                                           40,
                                           [&] (juce::Graphics& g) {
                                               // Value at 100, minimum at 40, maximum at 160.
                                               lnf.drawLinearSliderThumb (g,
                                                                          0,
                                                                          0,
                                                                          200,
                                                                          40,
                                                                          100.0f,
                                                                          40.0f,
                                                                          160.0f,
                                                                          c.style,
                                                                          slider);
                                           });
        // A pure white pixel at the value means the disc is drawn in the white thumb colour.
        EXPECT_EQ (argb (image, 100, 20) == 0xffffffff, c.disc) << (int) c.style;

        // The arrows sit on either side of the track's centre line, pointing at it.
        const auto minArrow = image.getPixelAt (40, (int) (20.0f - r));
        const auto maxArrow = image.getPixelAt (160, (int) (20.0f + r));
        // Arrows are grey 0xff808080 within 2, although the thumb colour is white.
        EXPECT_EQ (channelDistance (minArrow, juce::Colour (0xff808080)) <= 2, c.arrows)
            << (int) c.style;
        EXPECT_EQ (channelDistance (maxArrow, juce::Colour (0xff808080)) <= 2, c.arrows)
            << (int) c.style;
    }
}

TEST (LinearThumbs, ThumbRadiusOfTwoOrLessDrawsNothing)
{
    SmallThumbs lnf;
    // Radius 2 draws nothing, whether the slider is enabled or disabled.
    for (bool enabled : { true, false })
    {
        juce::Slider slider (juce::Slider::ThreeValueHorizontal, juce::Slider::NoTextBox);
        slider.setEnabled (enabled);
        const auto image = lnf_test::draw (100,
                                           40,
                                           [&] (juce::Graphics& g)
                                           {
                                               lnf.drawLinearSliderThumb (g,
                                                                          0,
                                                                          0,
                                                                          100,
                                                                          40,
                                                                          50.0f,
                                                                          20.0f,
                                                                          80.0f,
                                                                          slider.getSliderStyle(),
                                                                          slider);
                                           });
        EXPECT_EQ (countDifferent (image, { 0, 0, 100, 40 }, juce::Colours::black, 0), 0);
    }
}

TEST (LinearThumbs, ArrowTurnsByQuarterTurnsAndIgnoresTheThumbColour)
{
    // Corners of the 20-unit square: which stay empty shows where the arrow's tip points.
    struct Case
    {
        int direction;
        juce::Point<int> emptyCorner;
        juce::Point<int> filledCorner;
    };
    // Each direction leaves a different corner empty while another is filled in grey, even though
    // red is passed.
    const Case cases[] = {
        { 0, { 1, 1 }, { 1, 18 } },
        { 1, { 18, 1 }, { 1, 1 } },
        { 2, { 1, 18 }, { 1, 1 } },
        { 3, { 1, 1 }, { 18, 1 } },
    };

    for (const auto& c : cases)
    {
        const auto image = lnf_test::draw (20,
                                           20,
                                           [&] (juce::Graphics& g) {
                                               ux::LookAndFeel::drawThumbArrow (g,
                                                                                0.0f,
                                                                                0.0f,
                                                                                20.0f,
                                                                                juce::Colours::red,
                                                                                0.8f,
                                                                                c.direction);
                                           });
        EXPECT_EQ (argb (image, c.emptyCorner.x, c.emptyCorner.y), 0xff000000u) << c.direction;
        EXPECT_EQ (argb (image, c.filledCorner.x, c.filledCorner.y), 0xff808080u) << c.direction;
    }

    const auto none = lnf_test::draw (
        20,
        20,
        [] (juce::Graphics& g)
        { ux::LookAndFeel::drawThumbArrow (g, 0.0f, 0.0f, 2.0f, juce::Colours::red, 2.0f, 0); });
    EXPECT_EQ (countDifferent (none, { 0, 0, 20, 20 }, juce::Colours::black, 0), 0);
}

TEST (LinearThumbs, CircleIsAFlatDiscUnlessTheOutlineIsAsThickAsIt)
{
    const auto disc = lnf_test::draw (
        20,
        20,
        [] (juce::Graphics& g)
        { ux::LookAndFeel::drawThumbCircle (g, 0.0f, 0.0f, 20.0f, juce::Colours::red, 0.8f); });
    // The centre and a point 6 pixels from it are both pure red, so the disc is flat with no
    // shading; the corner outside it stays black.
    EXPECT_EQ (argb (disc, 10, 10), 0xffff0000u);
    EXPECT_EQ (argb (disc, 4, 10), 0xffff0000u);
    EXPECT_EQ (argb (disc, 0, 0), 0xff000000u);

    const auto none = lnf_test::draw (
        20,
        20,
        [] (juce::Graphics& g)
        { ux::LookAndFeel::drawThumbCircle (g, 0.0f, 0.0f, 3.0f, juce::Colours::red, 3.0f); });
    EXPECT_EQ (countDifferent (none, { 0, 0, 20, 20 }, juce::Colours::black, 0), 0);
}
