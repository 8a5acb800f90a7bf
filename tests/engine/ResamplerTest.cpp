/*
 * Checks the function that resamples a multi-channel impulse response from 96 kHz to other rates,
 * the taper curve it exposes, and the process-wide cache that stores resampled results. The
 * resampling tests pin down length, per-channel sum, peak position, tone phase and the one "IR
 * Gain" line logged per channel, which StreamCapture collects from std::clog. The cache tests go
 * through the shared instance in call order, so entries left by one test are still present in the
 * next. Hits return the same buffer pointer and replay the gain lines, and the least recently used
 * entry is evicted when full.
 */
#include "DecayingIr.h"
#include "StreamCapture.h"

#include "engine/Impulse_response_intake.h"
#include "engine/Impulse_response_resampler.h"
#include "engine/Resampled_ir_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <regex>
#include <vector>

namespace
{
using kestrix::resample_impulse_response;
using test_support::StreamCapture;

// Source rate of every test input; the expected lengths and peak positions below are ratios
// against it.
constexpr double ir_rate = 96000.0;

/** A decaying, mostly positive impulse response with an early peak, like a loudspeaker
    correction. */
constexpr engine_test::Ir_shape ir_shape{ 4.0f, 0.3f, 0.2f, 8 };

// Accumulates in double so a long float channel sums without float rounding; the sum-preservation
// checks compare against this.
double sum_of (const juce::AudioBuffer<float>& buffer, int channel)
{
    double sum = 0.0;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
        sum += buffer.getSample (channel, i);

    return sum;
}

juce::AudioBuffer<float> resampled_quietly (const juce::AudioBuffer<float>& ir, double to_rate)
{
    // Holding the capture for the call keeps the per-channel gain lines out of the test output in
    // tests that do not check them.
    StreamCapture log (std::clog);
    return resample_impulse_response (ir, ir_rate, to_rate);
}

TEST (Resampler, SameRateLeavesEverySampleAndLogsNoGain)
{
    const auto ir = engine_test::decaying_ir (ir_shape, 2, 1000, 1);
    StreamCapture log (std::clog);

    const auto result = resample_impulse_response (ir, ir_rate, ir_rate);

    ASSERT_EQ (result.getNumChannels(), 2);
    ASSERT_EQ (result.getNumSamples(), 1000);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ (result.getSample (c, i), ir.getSample (c, i)) << c << ", " << i;

    // One line per channel, in channel order; an unchanged copy logs a gain of exactly zero.
    EXPECT_EQ (log.lines(), (std::vector<std::string>{ "IR Gain: +0.00 dB", "IR Gain: +0.00 dB" }));
}

class Resampling_to : public testing::TestWithParam<double>
{
};

TEST_P (Resampling_to, KeepsLengthAndEveryChannelsSum)
{
    const auto to_rate = GetParam();

    for (const int length : { 400, 24000 })
    {
        SCOPED_TRACE (testing::Message() << length << " samples");
        const auto ir = engine_test::decaying_ir (ir_shape, 2, length, (unsigned) length);
        StreamCapture log (std::clog);

        const auto result = resample_impulse_response (ir, ir_rate, to_rate);

        // The length is truncated, not rounded: 400 samples to 44100 gives 183.75, so 183, and
        // 24000 samples gives exactly 11025.
        const auto expected_length = (long long) length * (long long) to_rate / 96000;
        ASSERT_EQ (result.getNumSamples(), expected_length);
        ASSERT_EQ (result.getNumChannels(), 2);

        for (int c = 0; c < 2; ++c)
            EXPECT_NEAR (sum_of (result, c), sum_of (ir, c), 1.0e-5 * std::abs (sum_of (ir, c)));

        // Requires a sign and exactly two decimals, the same form as the "+0.00 dB" of the
        // same-rate case.
        const std::regex gain_line ("IR Gain: [+-][0-9]+\\.[0-9]{2} dB");
        const auto lines = log.lines();
        ASSERT_EQ (lines.size(), 2u);

        for (const auto& line : lines)
            EXPECT_TRUE (std::regex_match (line, gain_line)) << line;
    }
}

TEST_P (Resampling_to, CentredImpulseStaysCentred)
{
    const auto to_rate = GetParam();

    for (const int length : { 400, 640, 24000 })
    {
        SCOPED_TRACE (testing::Message() << length << " samples");
        juce::AudioBuffer<float> ir (1, length);
        ir.clear();
        ir.setSample (0, length / 2, 1.0f);

        const auto result = resampled_quietly (ir, to_rate);

        const auto* samples = result.getReadPointer (0);
        const auto peak =
            std::max_element (samples,
                              samples + result.getNumSamples(),
                              [] (float a, float b) { return std::abs (a) < std::abs (b); })
            - samples;
        // Each target rate maps the impulse to a fractional position: 400 samples to 44100 puts it
        // at 200 × 0.459375 = 91.875, so only index 92 is within half a sample.
        const auto centre = (length / 2) * to_rate / ir_rate;
        EXPECT_LE (std::abs ((double) peak - centre), 0.5) << "peak at " << peak;
        // The peak is found by magnitude, so this also rules out an inverted impulse.
        EXPECT_GT (samples[peak], 0.0f);
    }
}

// A tone well inside the pass band must come out as the same tone at the new rate, neither
// delayed nor stretched; the constant offset keeps the channel's sum far from zero.
TEST_P (Resampling_to, ToneInThePassBandKeepsItsPhase)
{
    const auto to_rate = GetParam();
    constexpr int length = 24000;
    constexpr double tone = 1000.0;
    constexpr double offset = 1.0;
    constexpr double amplitude = 0.5;
    const auto signal = [&] (double t)
    { return offset + amplitude * std::sin (juce::MathConstants<double>::twoPi * tone * t); };

    juce::AudioBuffer<float> ir (1, length);

    for (int i = 0; i < length; ++i)
        ir.setSample (0, i, (float) signal (i / ir_rate));

    const auto result = resampled_quietly (ir, to_rate);

    // The sum correction restores the sum, which for a constant is the rate ratio.
    const auto scale = to_rate / ir_rate;
    const auto n = result.getNumSamples();
    double worst = 0.0;

    // Only the middle half is compared, leaving out the samples near the ends where the finite
    // buffer cuts the tone off.
    for (int j = n / 4; j < 3 * n / 4; ++j)
        worst = std::max (worst, std::abs (result.getSample (0, j) * scale - signal (j / to_rate)));

    EXPECT_LT (worst, 2.0e-3);
}

// Names each case after its integer rate, for example "11025".
INSTANTIATE_TEST_SUITE_P (
    Rates,
    Resampling_to,
    testing::Values (8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 88200.0, 192000.0),
    [] (const auto& case_info) { return std::to_string ((int) case_info.param); });

/** Antisymmetric dyadic samples: every partial sum is exact, so the sum is exactly zero. */
juce::AudioBuffer<float> zero_sum_ir (int length)
{
    juce::AudioBuffer<float> ir (1, length);

    for (int i = 0; i < length / 2; ++i)
    {
        // Values are multiples of 1/64 between -20/64 and 43/64, exact in float, so each sample
        // cancels its negated mirror without rounding. For example, i = 1 gives (37 - 20) / 64 =
        // 17/64. Only even lengths have every sample set.
        const auto value = (float) ((i * 37) % 64 - 20) / 64.0f;
        ir.setSample (0, i, value);
        ir.setSample (0, length - 1 - i, -value);
    }

    return ir;
}

TEST (Resampler, ZeroSumChannelIsNotScaled)
{
    const auto ir = zero_sum_ir (400);
    // The sum must be exactly zero, not merely small, for the "-INF dB" lines below to be
    // expected.
    ASSERT_EQ (sum_of (ir, 0), 0.0);

    {
        StreamCapture log (std::clog);
        const auto same_rate = resample_impulse_response (ir, ir_rate, ir_rate);

        for (int i = 0; i < 400; ++i)
            ASSERT_EQ (same_rate.getSample (0, i), ir.getSample (0, i));

        EXPECT_EQ (log.lines(), (std::vector<std::string>{ "IR Gain: -INF dB" }));
    }

    StreamCapture log (std::clog);
    const auto lower_rate = resample_impulse_response (ir, ir_rate, 44100.0);

    EXPECT_EQ (log.lines(), (std::vector<std::string>{ "IR Gain: -INF dB" }));
    // Checks that the output still has samples of real size after a zero-sum channel is resampled
    // to a lower rate.
    EXPECT_GT (lower_rate.getMagnitude (0, 0, lower_rate.getNumSamples()), 0.1f)
        << "a zero ratio must not wipe the channel out";
}

TEST (Resampler, GainLinesFollowTheChannelOrder)
{
    auto ir = engine_test::decaying_ir (ir_shape, 2, 400, 7);
    const auto zero_sum = zero_sum_ir (400);
    // Only channel 1 is made zero-sum, so the infinite gain must appear in the second line and not
    // the first.
    ir.copyFrom (1, 0, zero_sum, 0, 0, 400);
    StreamCapture log (std::clog);

    resample_impulse_response (ir, ir_rate, 48000.0);

    const auto lines = log.lines();
    ASSERT_EQ (lines.size(), 2u);
    EXPECT_NE (lines[0], "IR Gain: -INF dB");
    EXPECT_EQ (lines[1], "IR Gain: -INF dB");
}

TEST (Resampler, EveryChannelIsResampledAfresh)
{
    auto ir = engine_test::decaying_ir (ir_shape, 3, 2000, 3);
    // Channels 0 and 2 are identical while channel 1 differs between them. Bitwise-equal outputs
    // show that nothing carries over from one channel's resampling into the next.
    ir.copyFrom (2, 0, ir, 0, 0, 2000);

    const auto result = resampled_quietly (ir, 44100.0);

    for (int i = 0; i < result.getNumSamples(); ++i)
        ASSERT_EQ (result.getSample (2, i), result.getSample (0, i)) << i;
}

TEST (Resampler, ChannelsWithoutSamplesStayEmpty)
{
    // Two channels of zero length: the channel count must survive even though there is nothing to
    // resample.
    const juce::AudioBuffer<float> ir (2, 0);

    const auto result = resampled_quietly (ir, 44100.0);

    EXPECT_EQ (result.getNumChannels(), 2);
    EXPECT_EQ (result.getNumSamples(), 0);
}

TEST (TaperFactor, SkewOneKeepsEverySample)
{
    // Positions outside 0 to 1 are included to show that skew 1 returns 1 whatever the position.
    for (const float position : { -1.0f, 0.0f, 0.25f, 0.5f, 0.999f, 1.0f, 2.0f })
        EXPECT_EQ (kestrix::taper_factor (position, 1.0f), 1.0f) << position;
}

TEST (TaperFactor, SkewHalfIsTheStraightFade)
{
    for (int i = 0; i <= 100; ++i)
    {
        const auto position = (float) i / 100.0f;
        EXPECT_NEAR (kestrix::taper_factor (position, 0.5f), 1.0f - position, 1.0e-6f) << position;
    }

    // Outside the fade the factor clamps: 1 before its start and 0 after its end.
    EXPECT_EQ (kestrix::taper_factor (-0.5f, 0.5f), 1.0f);
    EXPECT_EQ (kestrix::taper_factor (1.5f, 0.5f), 0.0f);
}

TEST (TaperFactor, SkewSetsTheShapeOfTheFade)
{
    // k = 256^(1 - 2 skew): skew 0 fades as (1 - x)^256, skew 0.75 as (1 - x)^(1/16).
    for (const float position : { 0.0f, 0.01f, 0.1f, 0.5f, 0.9f, 1.0f })
    {
        EXPECT_NEAR (kestrix::taper_factor (position, 0.0f),
                     std::pow (1.0 - position, 256.0),
                     1.0e-6);
        EXPECT_NEAR (kestrix::taper_factor (position, 0.75f),
                     std::pow (1.0 - position, 1.0 / 16.0),
                     1.0e-6);
    }

    // Whatever the curve, including a skew above one, the factor never rises along the fade and
    // never goes negative.
    for (const float skew : { 0.0f, 0.25f, 0.5f, 0.75f, 1.5f })
    {
        float previous = 1.0f;

        for (int i = 0; i <= 64; ++i)
        {
            const auto factor = kestrix::taper_factor ((float) i / 64.0f, skew);
            EXPECT_LE (factor, previous) << "skew " << skew;
            EXPECT_GE (factor, 0.0f);
            previous = factor;
        }
    }
}
} // namespace

namespace
{
using kestrix::Resampled_ir_cache;

// A model switch back to an impulse response resamples nothing: the intake finds it in the
// cache, and the cached samples are exactly what resampling makes.
TEST (Resampled_ir_cache, SameSamplesAndRatesAreResampledOnce)
{
    const auto ir = engine_test::decaying_ir (ir_shape, 2, 3000, 40);
    auto& cache = Resampled_ir_cache::instance();

    StreamCapture log (std::clog);
    // The second call with the same samples and rates must return the very same buffer object, not
    // an equal copy.
    const auto first = cache.get (ir, ir_rate, 44100.0);
    const auto second = cache.get (ir, ir_rate, 44100.0);
    const auto fresh = resample_impulse_response (ir, ir_rate, 44100.0);

    EXPECT_EQ (first.get(), second.get());
    ASSERT_EQ (first->getNumSamples(), fresh.getNumSamples());
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < fresh.getNumSamples(); ++i)
            ASSERT_EQ (first->getSample (c, i), fresh.getSample (c, i)) << c << ", " << i;

    const auto lines = log.lines();
    // Two channels over three calls give six lines: the cache hit logs its gains just as the miss
    // and the direct resampling do.
    ASSERT_EQ (lines.size(), 6u) << "every intake logs its gains, cached or not";
    // The miss's two lines must equal the hit's two lines, so a hit replays the stored gains
    // rather than computing other ones.
    EXPECT_EQ (std::vector<std::string> (lines.begin(), lines.begin() + 2),
               std::vector<std::string> (lines.begin() + 2, lines.begin() + 4));
}

TEST (Resampled_ir_cache, OtherSamplesOrRatesAreResampledAfresh)
{
    auto ir = engine_test::decaying_ir (ir_shape, 1, 2000, 41);
    auto& cache = Resampled_ir_cache::instance();
    StreamCapture log (std::clog);

    const auto original = cache.get (ir, ir_rate, 48000.0);
    const auto other_rate = cache.get (ir, ir_rate, 88200.0);
    // The buffer object stays the same and only one sample moves by 1e-3, so a miss here shows
    // that the cache key depends on sample contents.
    ir.setSample (0, 1999, ir.getSample (0, 1999) + 1.0e-3f);
    const auto changed = cache.get (ir, ir_rate, 48000.0);

    EXPECT_NE (other_rate.get(), original.get());
    // 2000 × 88200 / 96000 is 1837.5, truncated like the direct resampler.
    EXPECT_EQ (other_rate->getNumSamples(), 1837);
    EXPECT_NE (changed.get(), original.get());

    const auto fresh = resample_impulse_response (ir, ir_rate, 48000.0);
    for (int i = 0; i < fresh.getNumSamples(); ++i)
        ASSERT_EQ (changed->getSample (0, i), fresh.getSample (0, i)) << i;
}

TEST (Resampled_ir_cache, HoldsAtMostItsCapacityDroppingTheLeastRecentlyUsed)
{
    auto& cache = Resampled_ir_cache::instance();
    StreamCapture log (std::clog);
    const auto oldest_ir = engine_test::decaying_ir (ir_shape, 1, 500, 42);
    const auto kept_ir = engine_test::decaying_ir (ir_shape, 1, 500, 43);
    const auto oldest = cache.get (oldest_ir, ir_rate, 48000.0);
    const auto kept = cache.get (kept_ir, ir_rate, 48000.0);

    // After the first two entries, capacity − 1 new entries arrive, while kept is touched each
    // round so it stays recent. The capacity entries newer than oldest push it out, whatever
    // earlier tests left behind.
    for (unsigned seed = 0; seed + 1 < Resampled_ir_cache::capacity; ++seed)
    {
        cache.get (engine_test::decaying_ir (ir_shape, 1, 500, 100 + seed), ir_rate, 48000.0);
        EXPECT_EQ (cache.get (kept_ir, ir_rate, 48000.0).get(), kept.get()) << "used lately";
    }

    EXPECT_EQ (cache.size(), Resampled_ir_cache::capacity);
    // Getting the evicted entry again resamples afresh, so the pointer differs, and the size stays
    // at capacity because another entry is dropped.
    EXPECT_NE (cache.get (oldest_ir, ir_rate, 48000.0).get(), oldest.get());
    EXPECT_EQ (cache.size(), Resampled_ir_cache::capacity);
}
} // namespace
