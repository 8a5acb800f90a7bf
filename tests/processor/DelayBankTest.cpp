#include "processor/DelayBank.h"

#include "AllocationCounter.h"
#include "StreamCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace
{
constexpr std::size_t freshCapacity = 4096;

// Every channel gets its own stream of distinct, exactly representable, non-zero samples, so
// that an output sample tells which input sample it is and a zero is never mistaken for input.
float inputSample (int channel, std::int64_t time)
{
    const auto code = (time * 7919 + channel * 104729) % 65521;
    return static_cast<float> (code + 1) / 65536.0f;
}

// A line of delay d that started at `lineStart` has output the zeros it was built with for its
// first d samples, and the input d samples late since.
float shiftedCopy (int channel, std::int64_t time, std::int64_t d, std::int64_t lineStart = 0)
{
    return time - lineStart >= d ? inputSample (channel, time - d) : 0.0f;
}

// Feeds the channels' input streams through a bank block by block, keeping each channel's
// output by absolute time and the heap allocations of every process() call.
class BankDriver
{
public:
    explicit BankDriver (int samplesPerBlock) : blockSize (samplesPerBlock) {}

    void run (int channels, int blocks)
    {
        juce::AudioBuffer<float> block (channels, blockSize);
        const auto end = now + static_cast<std::int64_t> (blocks) * blockSize;

        if (outputs.size() < static_cast<std::size_t> (channels))
            outputs.resize (static_cast<std::size_t> (channels));
        for (auto& channelOutput : outputs)
            channelOutput.resize (static_cast<std::size_t> (end), 0.0f);
        allocations.reserve (allocations.size() + static_cast<std::size_t> (blocks));

        for (int b = 0; b < blocks; ++b)
        {
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (c, i, inputSample (c, now + i));

            {
                test_support::AllocationCounter counter;
                bank.process (block);
                allocations.push_back (counter.count());
            }

            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < blockSize; ++i)
                    outputs[static_cast<std::size_t> (c)][static_cast<std::size_t> (now + i)] =
                        block.getSample (c, i);

            now += blockSize;
        }
    }

    float output (int channel, std::int64_t time) const
    {
        return outputs[static_cast<std::size_t> (channel)][static_cast<std::size_t> (time)];
    }

    DelayBank bank;
    const int blockSize;
    std::int64_t now = 0;
    std::vector<std::vector<float>> outputs;
    std::vector<std::size_t> allocations;
};

//==============================================================================
TEST (Delay, FreshLinePassesItsInputUnchanged)
{
    Delay line;
    EXPECT_EQ (line.getDelay(), 0u);
    EXPECT_EQ (line.getCapacity(), freshCapacity);

    constexpr int length = 5000; // longer than the line, so that it wraps
    juce::AudioBuffer<float> audio (2, length);
    for (int i = 0; i < length; ++i)
    {
        audio.setSample (0, i, inputSample (0, i));
        audio.setSample (1, i, inputSample (1, i));
    }

    line.process (audio, 1);

    for (int i = 0; i < length; ++i)
    {
        ASSERT_EQ (audio.getSample (1, i), inputSample (1, i)) << "sample " << i;
        ASSERT_EQ (audio.getSample (0, i), inputSample (0, i)) << "other channel, sample " << i;
    }
}

TEST (Delay, LineHoldingSamplesWritesThemIntoABlockMarkedClear)
{
    constexpr int d = 10;
    Delay line;
    line.setDelay (d);

    juce::AudioBuffer<float> audio (1, 64);
    for (int i = 0; i < audio.getNumSamples(); ++i)
        audio.setSample (0, i, inputSample (0, i));
    line.process (audio, 0);

    audio.clear();
    ASSERT_TRUE (audio.hasBeenCleared());
    line.process (audio, 0);

    EXPECT_FALSE (audio.hasBeenCleared());
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        const auto expected = i < d ? inputSample (0, audio.getNumSamples() - d + i) : 0.0f;
        ASSERT_EQ (audio.getSample (0, i), expected) << "sample " << i;
    }
}

struct SetDelayCase
{
    std::uint32_t before;  // delay set first (always valid)
    std::uint32_t grownTo; // ensureCapacity argument, 0 for none
    std::uint32_t requested;
    std::uint32_t expectedDelay;
    std::size_t expectedCapacity;
    bool refused;
};

void PrintTo (const SetDelayCase& c, std::ostream* os)
{
    *os << "delay " << c.before << ", grown to " << c.grownTo << ", request " << c.requested;
}

class DelaySetDelay : public ::testing::TestWithParam<SetDelayCase>
{
};

TEST_P (DelaySetDelay, TakesWhatFitsAndRefusesTheRestWithAMessage)
{
    const auto& param = GetParam();
    Delay line;
    line.setDelay (param.before);
    if (param.grownTo != 0)
        line.ensureCapacity (param.grownTo);

    std::string message;
    {
        test_support::StreamCapture capture (std::cerr);
        line.setDelay (param.requested);
        message = capture.text();
    }

    const auto expectedMessage = param.refused ? "Delay::setDelay: argument ("
                                                     + std::to_string (param.requested)
                                                     + ") greater than maximum!\n"
                                               : std::string();
    EXPECT_EQ (message, expectedMessage);

    EXPECT_EQ (line.getDelay(), param.expectedDelay);
    ASSERT_EQ (line.getCapacity(), param.expectedCapacity);

    // The line really runs at the delay it reports.
    const int length = static_cast<int> (param.expectedCapacity) * 2 + 17;
    juce::AudioBuffer<float> audio (1, length);
    for (int i = 0; i < length; ++i)
        audio.setSample (0, i, inputSample (0, i));
    line.process (audio, 0);

    for (int i = 0; i < length; ++i)
        ASSERT_EQ (audio.getSample (0, i), shiftedCopy (0, i, param.expectedDelay))
            << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P (Cases,
                          DelaySetDelay,
                          ::testing::Values (SetDelayCase{ 0, 0, 4095, 4095, 4096, false },
                                             SetDelayCase{ 0, 0, 4096, 0, 4096, true },
                                             SetDelayCase{ 100, 0, 5000, 100, 4096, true },
                                             SetDelayCase{ 0, 4096, 4096, 4096, 4097, false },
                                             SetDelayCase{ 0, 4096, 4097, 0, 4097, true }));

struct CapacityCase
{
    std::uint32_t requested;
    std::size_t expectedCapacity;
};

void PrintTo (const CapacityCase& c, std::ostream* os) { *os << "request " << c.requested; }

class DelayEnsureCapacity : public ::testing::TestWithParam<CapacityCase>
{
};

TEST_P (DelayEnsureCapacity, GrowsOnlyToHoldTheRequestedIndex)
{
    Delay line;
    line.ensureCapacity (GetParam().requested);
    EXPECT_EQ (line.getCapacity(), GetParam().expectedCapacity);
    EXPECT_EQ (line.getDelay(), 0u);
}

INSTANTIATE_TEST_SUITE_P (Cases,
                          DelayEnsureCapacity,
                          ::testing::Values (CapacityCase{ 0, 4096 },
                                             CapacityCase{ 4095, 4096 },
                                             CapacityCase{ 4096, 4097 },
                                             CapacityCase{ 30001, 30002 }));

//==============================================================================
// A bank runs at one target for a while, then gets a second one. While the lines can hold the
// new delay, the output simply switches to the input delayed by the new amount (the line still
// holds the samples it needs). A line that has to grow keeps its samples in their slots and
// gains zero slots behind them, so until the input arrives at the new delay it replays what
// those slots hold.
struct TargetChangeCase
{
    const char* name;
    std::size_t firstTarget;
    int blocksBefore;
    std::size_t secondTarget;
    int blockSize;
    std::size_t capacityBefore;
    std::size_t capacityAfter;
};

// What a line of `size` slots, written once per sample from time 0, holds in `slot` when the
// sample of time `now` is next; slots beyond `size` are the zeros that growth added.
float heldInSlot (int channel, std::int64_t now, std::int64_t size, std::int64_t slot)
{
    if (slot >= size || slot > now - 1)
        return 0.0f;

    return inputSample (channel, slot + size * ((now - 1 - slot) / size));
}

float expectedAfterChange (int channel, const TargetChangeCase& param, std::int64_t time)
{
    const auto changedAt = static_cast<std::int64_t> (param.blocksBefore) * param.blockSize;
    const auto d = static_cast<std::int64_t> (param.secondTarget);

    if (param.capacityAfter == param.capacityBefore)
        return shiftedCopy (channel, time, d);

    const auto sinceChange = time - changedAt;
    if (sinceChange >= d)
        return inputSample (channel, time - d);

    const auto oldSize = static_cast<std::int64_t> (param.capacityBefore);
    const auto newSize = static_cast<std::int64_t> (param.capacityAfter);
    const auto writeSlot = changedAt % oldSize;
    const auto readSlot = ((writeSlot - d + sinceChange) % newSize + newSize) % newSize;
    return heldInSlot (channel, changedAt, oldSize, readSlot);
}

void PrintTo (const TargetChangeCase& c, std::ostream* os) { *os << c.name; }

class DelayBankTargetChange : public ::testing::TestWithParam<TargetChangeCase>
{
};

TEST_P (DelayBankTargetChange, OutputContinuesFromWhatTheLinesHold)
{
    const auto& param = GetParam();
    constexpr int channels = 2;
    BankDriver driver (param.blockSize);
    test_support::StreamCapture capture (std::cerr);

    driver.bank.setDelay (param.firstTarget);
    driver.run (channels, param.blocksBefore);
    const auto changedAt = driver.now;

    driver.bank.setDelay (param.secondTarget);
    const auto blocksAfter = static_cast<int> (param.secondTarget) / param.blockSize + 3;
    driver.run (channels, blocksAfter);

    EXPECT_EQ (capture.text(), "");
    ASSERT_EQ (driver.bank.getNumLines(), static_cast<std::size_t> (channels));

    for (int c = 0; c < channels; ++c)
    {
        EXPECT_EQ (driver.bank.getLine (static_cast<std::size_t> (c)).getDelay(),
                   param.secondTarget);
        EXPECT_EQ (driver.bank.getLine (static_cast<std::size_t> (c)).getCapacity(),
                   param.capacityAfter);

        for (std::int64_t t = 0; t < changedAt; ++t)
            ASSERT_EQ (driver.output (c, t),
                       shiftedCopy (c, t, static_cast<std::int64_t> (param.firstTarget)))
                << "channel " << c << ", before the change, time " << t;

        for (std::int64_t t = changedAt; t < driver.now; ++t)
            ASSERT_EQ (driver.output (c, t), expectedAfterChange (c, param, t))
                << "channel " << c << ", after the change, time " << t;
    }

    // Only making the lines (first block) and growing them (first block after the change) may
    // allocate; every other block runs without touching the heap.
    const auto firstBlockAfter = static_cast<std::size_t> (param.blocksBefore);
    const bool linesExistedAtChange = param.blocksBefore > 0;
    const bool grew = param.capacityAfter != param.capacityBefore;
    for (std::size_t b = 1; b < driver.allocations.size(); ++b)
    {
        if (b == firstBlockAfter && grew)
            continue;
        EXPECT_EQ (driver.allocations[b], 0u) << "block " << b;
    }
    if (linesExistedAtChange && ! grew)
    {
        EXPECT_EQ (driver.allocations[firstBlockAfter], 0u);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Cases,
    DelayBankTargetChange,
    ::testing::Values (
        TargetChangeCase{ "FreshLinesAt1000", 0, 0, 1000, 512, 4096, 4096 },
        TargetChangeCase{ "FreshLinesAt4094KeepTheirSize", 0, 0, 4094, 512, 4096, 4096 },
        TargetChangeCase{ "FreshLinesAt4095Grow", 0, 0, 4095, 512, 4096, 4097 },
        TargetChangeCase{ "FreshLinesAtTheLongestTarget", 0, 0, 30000, 1024, 4096, 30002 },
        TargetChangeCase{ "SameTargetAgain", 1000, 5, 1000, 500, 4096, 4096 },
        TargetChangeCase{ "Shorter", 1000, 5, 300, 500, 4096, 4096 },
        TargetChangeCase{ "LongerWithinTheLine", 1000, 5, 3000, 500, 4096, 4096 },
        TargetChangeCase{ "LongestThatFitsAfterWrapping", 1000, 31, 4094, 333, 4096, 4096 },
        TargetChangeCase{ "OneBeyondAfterWrapping", 1000, 31, 4095, 333, 4096, 4097 },
        TargetChangeCase{ "GrowsBeforeWrapping", 1000, 5, 6000, 500, 4096, 6002 },
        TargetChangeCase{ "GrowsAfterWrapping", 1000, 20, 6000, 512, 4096, 6002 },
        TargetChangeCase{ "ShorterKeepsTheGrownLine", 6000, 20, 1000, 512, 6002, 6002 }),
    [] (const ::testing::TestParamInfo<TargetChangeCase>& caseInfo)
    { return std::string (caseInfo.param.name); });

//==============================================================================
struct ChannelChangeCase
{
    std::size_t target;
    std::size_t lineCapacity;
};

void PrintTo (const ChannelChangeCase& c, std::ostream* os) { *os << "target " << c.target; }

class DelayBankChannels : public ::testing::TestWithParam<ChannelChangeCase>
{
};

TEST_P (DelayBankChannels, LinesFollowTheBlocksChannelCount)
{
    const auto& param = GetParam();
    const auto d = static_cast<std::int64_t> (param.target);
    const int blockSize = 256;
    const int blocksPerStep = static_cast<int> (param.target) / blockSize + 4;
    BankDriver driver (blockSize);
    driver.bank.setDelay (param.target);

    // When the line now serving each channel was made.
    std::vector<std::int64_t> lineStart (4, 0);

    const auto checkStep = [&] (int channels, std::int64_t stepStart)
    {
        ASSERT_EQ (driver.bank.getNumLines(), static_cast<std::size_t> (channels));
        for (int c = 0; c < channels; ++c)
        {
            EXPECT_EQ (driver.bank.getLine (static_cast<std::size_t> (c)).getCapacity(),
                       param.lineCapacity);
            for (auto t = stepStart; t < driver.now; ++t)
                ASSERT_EQ (driver.output (c, t),
                           shiftedCopy (c, t, d, lineStart[static_cast<std::size_t> (c)]))
                    << "channel " << c << ", time " << t;
        }
    };

    const struct
    {
        int channels;
        int from; // first channel whose line is new in this step
    } steps[] = { { 1, 0 }, { 3, 1 }, { 1, 1 }, { 2, 1 }, { 4, 2 } };

    for (const auto& step : steps)
    {
        SCOPED_TRACE ("step with " + std::to_string (step.channels) + " channels");
        const auto stepStart = driver.now;
        for (int c = step.from; c < step.channels; ++c)
            lineStart[static_cast<std::size_t> (c)] = stepStart;

        driver.run (step.channels, blocksPerStep);
        checkStep (step.channels, stepStart);
    }
}

INSTANTIATE_TEST_SUITE_P (Cases,
                          DelayBankChannels,
                          ::testing::Values (ChannelChangeCase{ 1000, 4096 },
                                             ChannelChangeCase{ 6000, 6002 }));
} // namespace
