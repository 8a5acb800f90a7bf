#include "processor/DelayBank.h"

#include <cstdint>

void DelayBank::prepare (int numChannels)
{
    delays.resize (static_cast<std::size_t> (juce::jmax (0, numChannels)));
    followTarget();
}

void DelayBank::process (juce::AudioBuffer<float>& audio)
{
    prepare (audio.getNumChannels());

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        delays[static_cast<std::size_t> (channel)].process (audio, channel);
}

void DelayBank::followTarget()
{
    const auto target = static_cast<std::uint32_t> (delay);

    for (auto& line : delays)
    {
        // A line already at the target is left alone, so its read position never jumps.
        if (line.getDelay() == target)
            continue;

        line.ensureCapacity (target + 1);
        line.setDelay (target);
    }
}
