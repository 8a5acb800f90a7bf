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

void Delay::process (juce::AudioBuffer<float>& audio, int channel)
{
    auto* samples = audio.getWritePointer (channel);
    const auto size = static_cast<std::uint32_t> (buffer.size());

    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        buffer[writeIndex] = gain * samples[i];

        if (++writeIndex == size)
            writeIndex = 0;

        const auto delayed = buffer[readIndex];

        if (++readIndex == size)
            readIndex = 0;

        samples[i] = delayed;
    }
}
