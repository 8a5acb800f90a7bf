// What a damaged project hands the built deliverables: state blocks that lie about their own
// size or nest without end.

#include "ConvolutionReference.h"
#include "DeliverableTest.h"
#include "TestSignals.h"
#include "tools/phasewright-host/PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

namespace
{
using host_test::Deliverable;
using host_test::vst2;
using host_test::vst3;

// Every deliverable is loaded and prepared at this rate and block size.
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// A state that differs from the defaults, so a damaged block that resets the plug-in shows up as a
// changed state string.
const std::string nonDefaultState =
    R"({"hardBypass": false, "processingEnabled": false, "phaseModel": "Minimum_Phase", )"
    R"("speakerModel": "HRN", "bassModel": "Linear"})";

/** Bytes built up as a project file holds them. */
class Bytes
{
public:
    Bytes& text (const std::string& s)
    {
        block.append (s.data(), s.size());
        return *this;
    }

    // Writes the four bytes most significant first; the casts to char keep only the low byte of
    // each shift.
    Bytes& bigEndian (std::uint32_t value)
    {
        const char b[] = { (char) (value >> 24),
                           (char) (value >> 16),
                           (char) (value >> 8),
                           (char) value };
        block.append (b, sizeof b);
        return *this;
    }

    // Writes only the lowest size bytes, least significant first, so a negative value cast to 64
    // bits gives its two's complement bytes.
    Bytes& littleEndian (std::uint64_t value, int size)
    {
        for (int i = 0; i < size; ++i)
        {
            const auto b = (char) (value >> (8 * i));
            block.append (&b, 1);
        }

        return *this;
    }

    Bytes& zeros (std::size_t count)
    {
        const std::string z (count, '\0');
        return text (z);
    }

    juce::MemoryBlock block;
};

// The bank header that a VST 3 plug-in able to replace a VST 2.4 one writes before its chunk:
// magic, byte size, "FBCh", version, plug-in id, its version, program count, future bytes,
// then the chunk's size and the chunk.
Bytes& fxBankHeader (Bytes& b, std::uint32_t byteSize, std::uint32_t chunkSize)
{
    // Takes the byte size and chunk size as given rather than computing them, so a test can make
    // them disagree with the bytes that follow.
    return b.text ("CcnK")
        .bigEndian (byteSize)
        .text ("FBCh")
        .bigEndian (2)
        .text ("PHWR")
        .bigEndian (173)
        .bigEndian (1)
        .bigEndian (0)
        .zeros (124)
        .bigEndian (chunkSize);
}

struct DamagedBlock
{
    const char* name;
    std::function<juce::MemoryBlock()> bytes;
};

std::vector<DamagedBlock> damagedBlocks()
{
    // Each entry builds its bytes in a lambda, so every loop pass gets a new block.
    return {
        { "vstwWithHeaderBeyondTheBlock",
          [] { return Bytes().text ("VstW").bigEndian (0x40000000).bigEndian (1).block; } },
        { "vstwWithLargestHeader",
          [] { return Bytes().text ("VstW").bigEndian (0x7ffffff7).bigEndian (1).block; } },
        { "vstwWithNegativeHeader",
          []
          { return Bytes().text ("VstW").bigEndian (0xfffffff0).bigEndian (1).zeros (8).block; } },
        { "vstwAlone", [] { return Bytes().text ("VstW").block; } },
        { "vstwBeforeATruncatedBank",
          []
          {
              return Bytes()
                  .text ("VstW")
                  .bigEndian (8)
                  .bigEndian (1)
                  .bigEndian (0)
                  .text ("CcnK")
                  .bigEndian (64)
                  .block;
          } },
        { "bankClaimingAHugeChunk",
          []
          {
              Bytes b;
              // Both sizes claim the largest positive 32-bit value while only a cut-off fragment
              // of JSON follows.
              fxBankHeader (b, 0x7fffffff, 0x7fffffff).text (R"({"speakerModel": "CR)");
              return b.block;
          } },
        { "bankClaimingANegativeChunk",
          []
          {
              Bytes b;
              // The chunk size read as a signed 32-bit value is -16.
              fxBankHeader (b, 0, 0xfffffff0).text (R"({"speakerModel": "CRN"})");
              return b.block;
          } },
        { "truncatedBank", [] { return Bytes().text ("CcnK").bigEndian (100).block; } },
        { "presetFileWithListBeyondTheBlock",
          []
          {
              // The list offset points a gigabyte past a block of a few dozen bytes.
              return Bytes()
                  .text ("VST3")
                  .littleEndian (1, 4)
                  .zeros (32)
                  .littleEndian (0x40000000, 8)
                  .zeros (16)
                  .block;
          } },
        { "presetFileWithNegativeChunkOffset",
          []
          {
              // The list itself is in range, but its one entry has an offset of minus a gigabyte
              // and a size just over a gigabyte.
              return Bytes()
                  .text ("VST3")
                  .littleEndian (1, 4)
                  .zeros (32)
                  .littleEndian (48, 8)
                  .text ("List")
                  .littleEndian (1, 4)
                  .text ("Comp")
                  .littleEndian ((std::uint64_t) -0x40000000LL, 8)
                  .littleEndian (0x40000010, 8)
                  .block;
          } },
        { "privateDataTrailerClaimingMoreThanTheBlock",
          []
          {
              // The trailer marker is present, but the size before it claims far more bytes than
              // the block holds.
              return Bytes()
                  .text ("not a state")
                  .littleEndian (0, 8)
                  .littleEndian (0x40000000, 8)
                  .text ("JUCEPrivateData")
                  .block;
          } },
        { "deeplyNestedJson",
          []
          {
              // Two hundred thousand opening brackets, none closed.
              const std::string nesting (200000, '[');
              return Bytes().text (nesting).block;
          } },
    };
}

class DamagedHostInput : public host_test::DeliverableTest
{
protected:
    // Each load goes through the shared host test base, prepared for stereo.
    std::unique_ptr<juce::AudioPluginInstance> load() { return loadPrepared (rate, blockSize); }
};

TEST_P (DamagedHostInput, DamagedStateBlocksChangeNothingAndTheHostSurvives)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    juce::MidiBuffer midi;

    for (const auto& damaged : damagedBlocks())
    {
        // Each pass first sets the known state and confirms it round-trips, so a change after the
        // damaged block is caused by that block alone.
        host::setPluginState (*instance, { nonDefaultState.data(), nonDefaultState.size() });
        ASSERT_EQ (host::getPluginState (*instance).toString().toStdString(), nonDefaultState);
        host::setPluginState (*instance, damaged.bytes());
        EXPECT_EQ (host::getPluginState (*instance).toString().toStdString(), nonDefaultState)
            << damaged.name;

        // Processing a random block after each damaged state checks that no non-finite value
        // reaches the output.
        auto audio = test_support::onEveryChannel (test_support::randomSignal (blockSize, 2));
        instance->processBlock (audio, midi);

        for (int c = 0; c < 2; ++c)
            for (auto sample : test_support::channelSamples (audio, c))
                ASSERT_TRUE (std::isfinite (sample)) << damaged.name;
    }
}

INSTANTIATE_TEST_SUITE_P (Both,
                          DamagedHostInput,
                          ::testing::Values (vst3, vst2),
                          host_test::formatName);

} // namespace
