#include "processor/Delay.h"

#include <iostream>

Delay::Delay() : buffer (initialCapacity, 0.0f) { setDelay (0); }

void Delay::setDelay (std::uint32_t newDelay)
{
    const auto size = static_cast<std::uint32_t> (buffer.size());

    if (newDelay > size - 1)
    {
        std::cerr << "Delay::setDelay: argument (" << newDelay << ") greater than maximum!"
                  << std::endl;
        return;
    }

    delay = newDelay;
    readIndex = writeIndex >= newDelay ? writeIndex - newDelay : writeIndex + size - newDelay;
}

void Delay::ensureCapacity (std::uint32_t n)
{
    // Sized in size_t so that the largest 32-bit request cannot wrap to an empty line.
    if (n >= buffer.size())
        buffer.resize (static_cast<std::size_t> (n) + 1, 0.0f);
}

namespace
{
/** One run of the line with the write and read stretches apart in memory: then the order of
    the writes and reads does not matter, and the loop vectorises. */
void exchangeApart (float* __restrict written,
                    const float* __restrict read,
                    float* __restrict samples,
                    float gain,
                    std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const auto delayed = read[i];
        written[i] = gain * samples[i];
        samples[i] = delayed;
    }
}
} // namespace

void Delay::process (juce::AudioBuffer<float>& audio, int channel)
{
    auto* samples = audio.getWritePointer (channel);
    const auto size = static_cast<std::uint32_t> (buffer.size());
    const auto numSamples = static_cast<std::uint32_t> (juce::jmax (0, audio.getNumSamples()));

    // Runs in which neither index wraps are done without the wrap tests, sample by sample in
    // the same order, so that a line shorter than the block gives the same output.
    for (std::uint32_t done = 0; done < numSamples;)
    {
        const auto run = juce::jmin (numSamples - done, size - writeIndex, size - readIndex);
        auto* written = buffer.data() + writeIndex;
        const auto* read = buffer.data() + readIndex;
        auto* x = samples + done;

        if (readIndex + run <= writeIndex || writeIndex + run <= readIndex)
        {
            exchangeApart (written, read, x, gain, run);
        }
        else
        {
            for (std::uint32_t i = 0; i < run; ++i)
            {
                written[i] = gain * x[i];
                x[i] = read[i];
            }
        }

        writeIndex = (writeIndex + run) % size;
        readIndex = (readIndex + run) % size;
        done += run;
    }
}
