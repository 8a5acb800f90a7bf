#include "engine/Impulse_response_resampler.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrix
{
namespace
{
// The pass band ends 2 % below the lower of the two Nyquist frequencies, where the stop band
// begins; 32-bit precision puts the stop band well beyond 180 dB down.
constexpr double pass_band_end = 0.98;
constexpr double stop_band_begin = 1.0;
constexpr float minimum_gain_db = -100.0f;

/** One linear-phase soxr conversion of a single channel, reused for every channel. soxr removes
    its own filter delay, so a linear-phase impulse response keeps its peak where it was. */
class Channel_resampler
{
public:
    Channel_resampler (double from_rate, double to_rate)
    {
        const auto io = soxr_io_spec (SOXR_FLOAT64_I, SOXR_FLOAT64_I);
        auto quality = soxr_quality_spec (SOXR_32_BITQ, SOXR_LINEAR_PHASE);
        quality.passband_end = pass_band_end;
        quality.stopband_begin = stop_band_begin;

        soxr_error_t error = nullptr;
        handle = soxr_create (from_rate, to_rate, 1, &error, &io, &quality, nullptr);
        throw_on (error);
    }

    ~Channel_resampler() { soxr_delete (handle); }

    Channel_resampler (const Channel_resampler&) = delete;
    Channel_resampler& operator= (const Channel_resampler&) = delete;

    /** Converts `input` into exactly output.size() samples. soxr's one-shot call may hand back
        fewer samples than asked without reporting an error, so the input is fed and the filter
        then drained until every output sample has come out. */
    void convert (const std::vector<double>& input, std::vector<double>& output)
    {
        throw_on (soxr_clear (handle));

        std::size_t consumed = 0;
        std::size_t produced = 0;

        while (consumed < input.size() && produced < output.size())
        {
            std::size_t used = 0;
            std::size_t made = 0;
            throw_on (soxr_process (handle,
                                    input.data() + consumed,
                                    input.size() - consumed,
                                    &used,
                                    output.data() + produced,
                                    output.size() - produced,
                                    &made));
            consumed += used;
            produced += made;

            if (used == 0 && made == 0)
                break;
        }

        while (produced < output.size())
        {
            std::size_t made = 0;
            throw_on (soxr_process (handle,
                                    nullptr,
                                    0,
                                    nullptr,
                                    output.data() + produced,
                                    output.size() - produced,
                                    &made));

            // A drained filter has nothing more to give; the rest of the output stays zero.
            if (made == 0)
                break;

            produced += made;
        }
    }

private:
    static void throw_on (soxr_error_t error)
    {
        if (error != nullptr)
            throw std::runtime_error (std::string ("resampler: ") + error);
    }

    soxr_t handle = nullptr;
};

void resample_channels (const juce::AudioBuffer<float>& ir,
                        double from_rate,
                        double to_rate,
                        juce::AudioBuffer<float>& result)
{
    Channel_resampler resampler (from_rate, to_rate);
    std::vector<double> input ((std::size_t) ir.getNumSamples());
    std::vector<double> output ((std::size_t) result.getNumSamples());

    for (int channel = 0; channel < ir.getNumChannels(); ++channel)
    {
        const auto* samples = ir.getReadPointer (channel);
        std::copy (samples, samples + ir.getNumSamples(), input.begin());
        std::fill (output.begin(), output.end(), 0.0);
        resampler.convert (input, output);
        std::transform (output.begin(),
                        output.end(),
                        result.getWritePointer (channel),
                        [] (double x) { return static_cast<float> (x); });
    }
}

float sum_of (const float* samples, int count)
{
    float sum = 0.0f;

    for (int i = 0; i < count; ++i)
        sum += samples[i];

    return sum;
}

// Scales every channel so that its sum of samples, its gain at 0 Hz, is what it was before
// resampling, and returns the gain of each channel in decibels.
std::vector<float> restore_channel_sums (const juce::AudioBuffer<float>& ir,
                                         juce::AudioBuffer<float>& result)
{
    std::vector<float> gains_db;

    for (int channel = 0; channel < result.getNumChannels(); ++channel)
    {
        const auto sum_in = sum_of (ir.getReadPointer (channel), ir.getNumSamples());
        const auto sum_out = sum_of (result.getReadPointer (channel), result.getNumSamples());
        const auto ratio = sum_in / sum_out;
        const auto gain_db =
            ratio > 0.0f ? std::max (20.0f * std::log10 (ratio), minimum_gain_db) : minimum_gain_db;

        gains_db.push_back (gain_db);

        // A ratio that overflowed (an output sum all but zero) would turn the channel into
        // infinities; such a channel is left as the resampler made it.
        if (sum_in != 0.0f && sum_out != 0.0f && ratio != 0.0f && std::isfinite (ratio))
            result.applyGain (channel, 0, result.getNumSamples(), ratio);
    }

    return gains_db;
}
} // namespace

Resampled_impulse_response
resample_keeping_sums (const juce::AudioBuffer<float>& ir, double from_rate, double to_rate)
{
    const auto length = static_cast<int> (ir.getNumSamples() * to_rate / from_rate);
    Resampled_impulse_response resampled;
    auto& result = resampled.samples;
    result.setSize (ir.getNumChannels(), length);
    result.clear();

    // Equal rates need no filter at all: the samples pass unchanged.
    if (from_rate == to_rate)
        result.makeCopyOf (ir, true);
    else if (length > 0 && ir.getNumSamples() > 0)
        resample_channels (ir, from_rate, to_rate, result);

    resampled.gains_db = restore_channel_sums (ir, result);
    return resampled;
}

void log_resampling_gains (const std::vector<float>& gains_db)
{
    for (const auto gain_db : gains_db)
        std::clog << "IR Gain: " << juce::Decibels::toString (gain_db) << std::endl;
}

juce::AudioBuffer<float>
resample_impulse_response (const juce::AudioBuffer<float>& ir, double from_rate, double to_rate)
{
    auto resampled = resample_keeping_sums (ir, from_rate, to_rate);
    log_resampling_gains (resampled.gains_db);
    return std::move (resampled.samples);
}
} // namespace kestrix
