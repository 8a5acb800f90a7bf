#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace kestrix
{
/** The impulse responses resampled lately, shared by every engine in the process, so that
    switching models back and forth resamples each impulse response once per rate.

    An entry is found by the samples and the two rates: the samples are compared in full, so
    an impulse response that changed is resampled again. The least recently used entry goes
    when `capacity` entries are held. A hit logs the entry's gain lines again, so that every
    intake reports its gains alike.

    Threading: `get` may run on several threads at once; the resampling itself runs outside
    the cache's lock. Not for the audio thread (allocates, resamples).
*/
class Resampled_ir_cache
{
public:
    static constexpr std::size_t capacity = 32;

    static Resampled_ir_cache& instance();

    /** `ir` resampled from `from_rate` to `to_rate`, from the cache or made now and kept.
        Exceptions of the resampler propagate and leave the cache as it was. */
    std::shared_ptr<const juce::AudioBuffer<float>>
    get (const juce::AudioBuffer<float>& ir, double from_rate, double to_rate);

    std::size_t size() const;

private:
    struct Entry
    {
        std::size_t hash;
        double from_rate;
        double to_rate;
        juce::AudioBuffer<float> source;
        std::shared_ptr<const juce::AudioBuffer<float>> resampled;
        std::vector<float> gains_db;
    };

    std::shared_ptr<const juce::AudioBuffer<float>>
    find (std::size_t hash, const juce::AudioBuffer<float>& ir, double from_rate, double to_rate);

    mutable std::mutex lock;
    std::list<Entry> entries; // most recently used first
};
} // namespace kestrix
