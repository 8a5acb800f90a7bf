#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace kestrix
{
/** An impulse response resampled with each channel's sum of samples kept, and the gain in
    decibels that keeping the sum applied to each channel. */
struct Resampled_impulse_response
{
    juce::AudioBuffer<float> samples;
    std::vector<float> gains_db;
};

/** The impulse response resampled from `from_rate` to `to_rate`, each channel scaled so that
    its sum of samples stays what it was; writes one "IR Gain: " line per channel on the
    standard log stream.

    Threading: may run on several threads at once; not for the audio thread (allocates). Throws
    std::runtime_error when the resampler refuses the rates. */
juce::AudioBuffer<float>
resample_impulse_response (const juce::AudioBuffer<float>& ir, double from_rate, double to_rate);

/** What `resample_impulse_response` makes, without its gain lines. */
Resampled_impulse_response
resample_keeping_sums (const juce::AudioBuffer<float>& ir, double from_rate, double to_rate);

/** Writes one "IR Gain: " line per channel on the standard log stream. */
void log_resampling_gains (const std::vector<float>& gains_db);
} // namespace kestrix
