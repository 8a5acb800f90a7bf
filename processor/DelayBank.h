#pragma once

#include "processor/Delay.h"

#include <cstddef>
#include <vector>

/** One delay line per channel of the processed blocks, all brought to the same target delay.

    Lines appear with their channel, disappear when a block has fewer channels, and only ever
    grow: a target longer than a line can hold enlarges that line at the next process().
*/
class DelayBank
{
public:
    /** Sets the target delay in samples; the lines take it at the next process(). */
    void setDelay (std::size_t newDelay) noexcept { delay = newDelay; }

    /** Brings the bank to `numChannels` lines at the target delay, as the next process() of a
        block with that many channels would, so that the audio thread finds them ready instead
        of allocating them. */
    void prepare (int numChannels);

    /** Delays every channel of the buffer in place by the target delay. */
    void process (juce::AudioBuffer<float>& audio);

    std::size_t getDelay() const noexcept { return delay; }
    std::size_t getNumLines() const noexcept { return delays.size(); }
    const Delay& getLine (std::size_t channel) const { return delays.at (channel); }

private:
    void followTarget();

    std::vector<Delay> delays;
    std::size_t delay = 0;
};
