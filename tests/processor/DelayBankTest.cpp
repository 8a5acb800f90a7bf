#include "processor/DelayBank.h"

#include "AllocationCounter.h"
#include "ProcessInCalls.h"
#include "StreamCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        const auto length = blocks * blockSize;
        juce::AudioBuffer<float> input (channels, length);

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < length; ++i)
                input.setSample (c, i, inputSample (c, now + i));

        allocations.reserve (allocations.size() + static_cast<std::size_t> (blocks));
        const auto output =
            test_support::processInCalls (input,
                                          { blockSize },
                                          [this] (juce::AudioBuffer<float>& block)
                                          {
                                              std::size_t count = 0;
                                              {
                                                  test_support::AllocationCounter counter;
                                                  bank.process (block);
                                                  count = counter.count();
                                              }
                                              allocations.push_back (count);
                                          });

        if (outputs.size() < static_cast<std::size_t> (channels))
            outputs.resize (static_cast<std::size_t> (channels));

        for (auto& channelOutput : outputs)
            channelOutput.resize (static_cast<std::size_t> (now + length), 0.0f);

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < length; ++i)
                outputs[static_cast<std::size_t> (c)][static_cast<std::size_t> (now + i)] =
                    output.getSample (c, i);

        now += length;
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
// A bank runs at one target for a while, then gets a second one. Before the change the output is
// the input late by the first target; from the second target's length after the change on, it
// is the input late by the second. In between, a line that could hold the new delay already has
// the samples it needs, so the output is the input late by the new amount at once. A line that
// had to grow cannot: until the input arrives at the new delay it replays what it held at the
// change, runs of the input from before the change and the silence of slots that held nothing.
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

/** The time of the input sample of `channel` that `value` is, among the input the lines held
    when the target changed; -1 when it is none of them. */
std::int64_t
heldInputTime (int channel, float value, std::int64_t changedAt, std::int64_t capacityBefore)
{
    for (auto t = std::max<std::int64_t> (0, changedAt - capacityBefore); t < changedAt; ++t)
        if (inputSample (channel, t) == value)
            return t;

    return -1;
}

/** The output after a growth until the input arrives at the new delay: each sample is silence
    or input the line held, and input samples that follow each other in the output follow each
    other in the input. */
void expectReplayOfWhatWasHeld (const BankDriver& driver,
                                int channel,
                                std::int64_t changedAt,
                                std::int64_t end,
                                std::int64_t capacityBefore)
{
    std::int64_t previous = -1;

    for (auto t = changedAt; t < end; ++t)
    {
        const auto value = driver.output (channel, t);

        if (value == 0.0f)
        {
            previous = -1;
            continue;
        }

        const auto held = heldInputTime (channel, value, changedAt, capacityBefore);
        ASSERT_GE (held, 0) << "channel " << channel << ", time " << t
                            << ": neither silence nor input held at the change";

        if (previous >= 0)
        {
            ASSERT_EQ (held, previous + 1) << "channel " << channel << ", time " << t;
        }

        previous = held;
    }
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
    const bool grew = param.capacityAfter != param.capacityBefore;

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

        const auto d = static_cast<std::int64_t> (param.secondTarget);
        const auto exactFrom = grew ? changedAt + d : changedAt;

        if (grew)
            expectReplayOfWhatWasHeld (driver,
                                       c,
                                       changedAt,
                                       exactFrom,
                                       static_cast<std::int64_t> (param.capacityBefore));

        for (auto t = exactFrom; t < driver.now; ++t)
            ASSERT_EQ (driver.output (c, t), shiftedCopy (c, t, d))
                << "channel " << c << ", after the change, time " << t;
    }

    // Only making the lines (first block) and growing them (first block after the change) may
    // allocate; every other block runs without touching the heap.
    const auto firstBlockAfter = static_cast<std::size_t> (param.blocksBefore);
    const bool linesExistedAtChange = param.blocksBefore > 0;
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
