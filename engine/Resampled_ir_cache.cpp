/*
 * Keeps recently resampled impulse responses in a list ordered by use. `get` hashes the samples
 * and searches under the lock. On a miss it resamples with the lock released, then pushes the
 * result to the front and trims the back. The hash only narrows the search: `same_samples`
 * confirms every match bit for bit.
 */
#include "engine/Resampled_ir_cache.h"

#include "engine/Impulse_response_resampler.h"

#include <cstring>
#include <functional>
#include <string_view>

namespace kestrix
{
namespace
{
std::size_t bytes_of_channel (const juce::AudioBuffer<float>& buffer)
{
    return sizeof (float) * static_cast<std::size_t> (buffer.getNumSamples());
}

std::size_t hash_of (const juce::AudioBuffer<float>& ir)
{
    // Golden-ratio mixing of the per-channel hashes, so that swapped channels differ.
    constexpr std::size_t mix = 0x9e3779b97f4a7c15ull;
    // Seeding with the sample count makes the hash depend on the length as well as the bytes.
    std::size_t hash = static_cast<std::size_t> (ir.getNumSamples());

    for (int channel = 0; channel < ir.getNumChannels(); ++channel)
    {
        const std::string_view bytes (reinterpret_cast<const char*> (ir.getReadPointer (channel)),
                                      bytes_of_channel (ir));
        // With two channels the result is ((len ^ h0) * mix ^ h1) * mix. The hash covers raw
        // bytes, so 0.0 and -0.0 hash differently.
        hash = (hash ^ std::hash<std::string_view>{}(bytes)) * mix;
    }

    return hash;
}

bool same_samples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // Buffers of different shape are rejected before any sample memory is read.
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    // `memcmp` compares bits, so this agrees with the hash: a NaN sample matches an identical NaN,
    // and -0.0 does not match 0.0.
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        if (std::memcmp (a.getReadPointer (channel),
                         b.getReadPointer (channel),
                         bytes_of_channel (a))
            != 0)
            return false;

    return true;
}
} // namespace

Resampled_ir_cache& Resampled_ir_cache::instance()
{
    static Resampled_ir_cache cache;
    return cache;
}

std::shared_ptr<const juce::AudioBuffer<float>>
Resampled_ir_cache::get (const juce::AudioBuffer<float>& ir, double from_rate, double to_rate)
{
    const auto hash = hash_of (ir);

    if (auto found = find (hash, ir, from_rate, to_rate))
        return found;

    auto made = resample_keeping_sums (ir, from_rate, to_rate);
    log_resampling_gains (made.gains_db);

    // The entry keeps its own copy of the source, so later lookups can compare the full samples
    // even after the caller's buffer has changed.
    Entry entry{ hash, from_rate, to_rate, ir, nullptr, std::move (made.gains_db) };
    auto resampled = std::make_shared<const juce::AudioBuffer<float>> (std::move (made.samples));
    entry.resampled = resampled;

    const std::lock_guard<std::mutex> guard (lock);
    entries.push_front (std::move (entry));

    // With a capacity of 32, the 33rd insert removes the back entry, which is the least recently
    // used one.
    if (entries.size() > capacity)
        entries.pop_back();

    return resampled;
}

std::shared_ptr<const juce::AudioBuffer<float>> Resampled_ir_cache::find (
    std::size_t hash, const juce::AudioBuffer<float>& ir, double from_rate, double to_rate)
{
    const std::lock_guard<std::mutex> guard (lock);

    for (auto entry = entries.begin(); entry != entries.end(); ++entry)
    {
        // The rates must match exactly; no tolerance is applied.
        if (entry->hash != hash || entry->from_rate != from_rate || entry->to_rate != to_rate
            || ! same_samples (entry->source, ir))
            continue;

        // `splice` relinks the node without copying it, and `entry` stays valid, so the lines
        // below still read the moved entry.
        entries.splice (entries.begin(), entries, entry);
        log_resampling_gains (entry->gains_db);
        return entry->resampled;
    }

    return nullptr;
}

std::size_t Resampled_ir_cache::size() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return entries.size();
}
} // namespace kestrix
