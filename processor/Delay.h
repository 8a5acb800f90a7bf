#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstddef>
#include <cstdint>
#include <vector>

/** One channel's circular delay line.

    The sample is written before the output is read, so a delay of 0 passes the input through
    and a delay of d outputs the input d samples late.
*/
class Delay
{
public:
    Delay();

    /** Takes a new delay, keeping the stored samples; a delay that does not fit the line is
        refused with a message on std::cerr and the previous delay stays. */
    void setDelay (std::uint32_t newDelay);

    /** Grows the line to n + 1 samples when it holds n or fewer; the read position is only
        valid again after the next setDelay(). */
    void ensureCapacity (std::uint32_t n);

    /** Delays one channel of the buffer in place. */
    void process (juce::AudioBuffer<float>& audio, int channel);

    std::uint32_t getDelay() const noexcept { return delay; }

    /** The number of samples the line stores; the longest delay it can take is one less. */
    std::size_t getCapacity() const noexcept { return buffer.size(); }

private:
    static constexpr std::size_t initialCapacity = 4096;

    std::vector<float> buffer;
    float gain = 1.0f;
    std::uint32_t writeIndex = 0;
    std::uint32_t readIndex = 0;
    std::uint32_t delay = 0;
};
