/*
 * Paints the throbber into an image with a margin and checks, for three sizes, that every lit
 * pixel lies within a pixel of the ring of dots and that each of the eight dot centres is lit. A
 * second test samples dotRadius over a full turn of phase for the range of dot sizes and for the
 * direction in which the largest dot travels. The expected orbit and crest radius in each case
 * follow the formulas on ThrobberCase, with r = 30 for 100 by 60 and r = 50 for 101 by 101.
 */
#include "tests/util/LookAndFeelTestSupport.h"

#include "util/ThrobberComponent.h"

#include <cmath>

using namespace lnf_test;

namespace
{
const auto* const gui = ::testing::AddGlobalTestEnvironment (new GuiEnvironment());

struct ThrobberCase
{
    int width;
    int height;
    juce::Point<float> centre;
    float orbit;      // r − 2 · 0.15 r
    float largestDot; // radius at the crest, (2 · 0.15 r + 1) / 2
};

class Throbber : public ::testing::TestWithParam<ThrobberCase>
{
};
} // namespace

TEST_P (Throbber, EightDotsOnTheOrbitAroundTheIntegerCentre)
{
    const auto c = GetParam();
    ux::ThrobberComponent throbber;
    throbber.colour = juce::Colours::white;
    throbber.setSize (c.width, c.height);

    // Painted into a larger image, so that an empty component still shows where it draws.
    constexpr int margin = 4;
    const auto image = lnf_test::draw (c.width + 2 * margin,
                                       c.height + 2 * margin,
                                       [&] (juce::Graphics& g)
                                       {
                                           g.setOrigin (margin, margin);
                                           throbber.paint (g);
                                       });
    // The origin was moved by the margin, so the expected centre moves with it: 50, 30 becomes 54,
    // 34 in the image.
    const auto centre = c.centre + juce::Point<float> ((float) margin, (float) margin);

    int ink = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.02f)
            {
                ++ink;
                const auto distance =
                    centre.getDistanceFrom ({ (float) x + 0.5f, (float) y + 0.5f });
                // One pixel of slack either way covers antialiasing and sampling at pixel centres;
                // for 100 by 60, lit pixels must lie between 21 − 5 − 1 = 15 and 21 + 5 + 1 = 27
                // from the centre.
                ASSERT_LE (distance, c.orbit + c.largestDot + 1.0f) << x << ", " << y;
                ASSERT_GE (distance, c.orbit - c.largestDot - 1.0f) << x << ", " << y;
            }
    // This also covers the zero-width case, whose orbit is 0, so all eight dots sit on the centre
    // at 4, 34 in the image.
    EXPECT_GT (ink, 0);

    // Each dot is at least one pixel across, so its centre is always painted.
    for (int i = 0; i < 8; ++i)
    {
        // Dot i sits i eighths of a turn from the positive x axis; with y pointing down, the angle
        // grows clockwise.
        const auto a = (float) i * juce::MathConstants<float>::pi / 4.0f;
        const auto p = centre + juce::Point<float> (std::cos (a), std::sin (a)) * c.orbit;
        float brightest = 0.0f;
        // A 3 by 3 neighbourhood around the pixel containing p allows for a dot centre that falls
        // on a pixel edge.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                brightest = juce::jmax (
                    brightest,
                    image.getPixelAt ((int) std::floor (p.x) + dx, (int) std::floor (p.y) + dy)
                        .getBrightness());
        EXPECT_GT (brightest, 0.1f) << "dot " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (BusyIndicator,
                          Throbber,
                          ::testing::Values (ThrobberCase{ 100, 60, { 50.0f, 30.0f }, 21.0f, 5.0f },
                                             ThrobberCase{
                                                 101, 101, { 50.0f, 50.0f }, 35.0f, 8.0f },
                                             ThrobberCase{ 0, 60, { 0.0f, 30.0f }, 0.0f, 0.5f }));

TEST (BusyIndicator, DotSizesRunFromOneToTheCrestAndTheWaveTurnsClockwise)
{
    // r = 30: d = 4.5, so diameters between 1 and 10.
    float smallest = 100.0f, largest = 0.0f;
    // Steps of 0.01 up to 6.3 cover a little more than one turn of 2 pi.
    for (float phase = 0.0f; phase < 6.3f; phase += 0.01f)
        for (int i = 0; i < 8; ++i)
        {
            const auto q = ux::ThrobberComponent::dotRadius (i, phase, 30.0f);
            smallest = juce::jmin (smallest, 2.0f * q);
            largest = juce::jmax (largest, 2.0f * q);
        }
    EXPECT_NEAR (smallest, 1.0f, 1.0e-3f);
    EXPECT_NEAR (largest, 10.0f, 1.0e-3f);

    // As time passes the phase falls, and the largest dot moves on to the next index: clockwise.
    const auto crest = [] (float phase)
    {
        // Ties go to the lower index, since only a strictly larger radius replaces best.
        int best = 0;
        for (int i = 1; i < 8; ++i)
            if (ux::ThrobberComponent::dotRadius (i, phase, 30.0f)
                > ux::ThrobberComponent::dotRadius (best, phase, 30.0f))
                best = i;
        return best;
    };
    const auto now = crest (0.0f);
    // A fall of a quarter pi, one eighth of a turn, must move the crest on by one index, wrapping
    // from 7 to 0.
    EXPECT_EQ (crest (-juce::MathConstants<float>::pi / 4.0f), (now + 1) % 8);
}
