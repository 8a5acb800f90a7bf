// State blocks from damaged or hostile projects: whatever the bytes, the plug-in keeps running.

#include "ProcessorFixture.h"

#include <cmath>
#include <functional>
#include <random>

namespace
{
using namespace processor_test;
using test_support::StreamCapture;

// Builds `times` copies of `piece`, or an empty string when `times` is zero. For example, repeated
// ("[", 3) gives "[[[". The deep-nesting blocks use it with 100000 copies.
std::string repeated (const std::string& piece, std::size_t times)
{
    std::string text;
    // Reserving the full length first means the 100000-copy loop never reallocates as the text
    // grows.
    text.reserve (piece.size() * times);

    for (std::size_t i = 0; i < times; ++i)
        text += piece;

    return text;
}

std::string randomBytes (std::size_t length, unsigned seed)
{
    // Seeding from the caller makes each block reproducible, so a failure reported as "seed N" can
    // be rerun with the same bytes.
    std::mt19937 generator (seed);
    // Bytes are drawn over the whole 0 to 255 range, so the blocks mix zeros, quote characters and
    // bytes that are never valid UTF-8.
    std::uniform_int_distribution<int> byte (0, 255);
    std::string bytes (length, '\0');

    for (auto& b : bytes)
        b = static_cast<char> (byte (generator));

    return bytes;
}

/** ASCII text as UTF-16 little-endian with its byte order mark, which the parser also reads. */
std::string utf16 (const std::string& ascii)
{
    // The two mark bytes come first, then every character becomes two bytes. For example, "{"
    // becomes the mark, then '{', then a zero byte.
    std::string bytes ("\xff\xfe");

    for (auto c : ascii)
    {
        // Low byte first, then a zero high byte: that is the little-endian code unit for any
        // character below 128.
        bytes += c;
        bytes += '\0';
    }

    return bytes;
}

/** The settings a case expects afterwards; `unchanged` for a block that must change nothing. */
struct Settings
{
    bool hardBypass;
    bool processingEnabled;
    // The three models are kept as 32-bit ints so they compare directly with what the processor's
    // atomics load.
    std::int32_t phase;
    std::int32_t speaker;
    std::int32_t bass;
};

// Deliberately not the defaults, so that a block that resets anything is caught.
constexpr Settings before{ false, false, Linear_500Hz, HRN, Natural_Bass };

struct DamagedCase
{
    const char* name;
    // The bytes are made only when the case runs, so the 16 MiB string and the deep blocks are not
    // all held while the suite is instantiated.
    std::function<std::string()> bytes;
    Settings after;
    bool reported; // a line on standard error says the block was refused
};

// Lets gtest name a failing parameter by its case name instead of dumping the struct.
void PrintTo (const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedStateBlock : public PreparedProcessor,
                          public ::testing::WithParamInterface<DamagedCase>
{
};

TEST_P (DamagedStateBlock, LeavesThePluginRunning)
{
    const auto& c = GetParam();
    // All three streams are captured so the processor's messages stay out of the test output;
    // `err` is the one the refusal check reads.
    StreamCapture log (std::clog);
    StreamCapture out (std::cout);
    StreamCapture err (std::cerr);

    // Setting every field to `before` ahead of the load means any field that setStateInformation
    // resets shows as a mismatch.
    processor.hardBypass = before.hardBypass;
    processor.processingEnabled = before.processingEnabled;
    processor.phaseModel = before.phase;
    processor.speakerModel = before.speaker;
    processor.bassModel = before.bass;
    prepare (48000.0, 512);

    const auto bytes = c.bytes();
    // The size is cast to int for the framework's signature. The largest block, 16777216
    // characters plus its short key, fits easily.
    processor.setStateInformation (bytes.data(), static_cast<int> (bytes.size()));

    EXPECT_EQ (processor.hardBypass.load(), c.after.hardBypass);
    EXPECT_EQ (processor.processingEnabled.load(), c.after.processingEnabled);
    EXPECT_EQ (processor.phaseModel.load(), c.after.phase);
    EXPECT_EQ (processor.speakerModel.load(), c.after.speaker);
    EXPECT_EQ (processor.bassModel.load(), c.after.bass);
    // `reported` must match whether anything reached standard error at all; the captured text is
    // printed so an unexpected message can be read.
    EXPECT_EQ (! err.text().empty(), c.reported) << err.text();

    // Still processing: a block goes through and comes out finite.
    const auto output = run (test_support::randomSignal (2048, 3, 0.5f), 512);

    // One NaN or infinity in any channel fails the case, and ASSERT stops at the first one.
    for (int ch = 0; ch < output.getNumChannels(); ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (output.getSample (ch, i)));
}

// 100000 levels, each bracket or key opening one, so a parser recursing per level would go that
// deep.
constexpr std::size_t deepNesting = 100000;

// Each helper copies `before` and changes one field, so a case names only the setting it expects
// the block to alter.
Settings withSpeaker (std::int32_t speaker)
{
    auto s = before;
    s.speaker = speaker;
    return s;
}

Settings withBass (std::int32_t bass)
{
    auto s = before;
    s.bass = bass;
    return s;
}

Settings withBypass (bool bypass)
{
    auto s = before;
    s.hardBypass = bypass;
    return s;
}

INSTANTIATE_TEST_SUITE_P (
    Blocks,
    DamagedStateBlock,
    ::testing::Values (
        // Refused before parsing: the framework's parser recurses once per level.
        DamagedCase{
            "deeplyNestedArrays", [] { return repeated ("[", deepNesting); }, before, true },
        DamagedCase{ "deeplyNestedObjects",
                     [] { return repeated (R"({"speakerModel": )", deepNesting); },
                     before,
                     true },
        DamagedCase{ "nestedAfterAValidPrefix",
                     []
                     {
                         // A valid key comes first, then 100000 brackets opened and closed. The
                         // block is well-formed apart from its depth, so refusing it keeps
                         // speakerModel at `before` even though "CRN" appeared.
                         return R"({"speakerModel": "CRN", "x": )" + repeated ("[", deepNesting)
                                + repeated ("]", deepNesting) + "}";
                     },
                     before,
                     true },
        // Within the size bound, and hidden from a count that follows the quoting: the parser
        // also takes single-quoted strings, in which a double quote is a plain character.
        DamagedCase{ "nestingBehindMixedQuotes",
                     [] { return R"(['"',)" + repeated ("[", 5000); },
                     before,
                     true },
        DamagedCase{ "nestingBehindBracketsInStrings",
                     [] { return repeated (R"([ "]]]]",)", 800); },
                     before,
                     true },
        DamagedCase{
            "hugeString",
            [] { return R"({"speakerModel": ")" + std::string (16 * 1024 * 1024, 'C') + R"("})"; },
            before,
            true },
        // Bracket characters inside strings are text, not nesting: the block is read, and its
        // bass model names no model.
        DamagedCase{ "bracketsInsideAString",
                     [] { return R"({"bassModel": "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\"["})"; },
                     withBass (Linear),
                     false },
        // Parsed, and read as the settings' own conversions read them.
        DamagedCase{
            "invalidUtf8InAValue",
            [] { return std::string (R"({"speakerModel": "CRN)") + "\xff\xfe\xc3" + R"("})"; },
            withSpeaker (WRN),
            false },
        DamagedCase{ "truncatedUtf8AtTheEnd",
                     [] { return std::string (R"({"speakerModel": "CRN"} )") + "\xf0\x9f"; },
                     withSpeaker (CRN),
                     false },
        DamagedCase{ "utf16ByteOrderMark",
                     [] { return std::string ("\xff\xfe{\0\"\0", 6); },
                     before,
                     false },
        DamagedCase{ "embeddedZero",
                     []
                     {
                         // The explicit length keeps the zero and what follows it. 23 characters
                         // of JSON, plus the zero, plus 7 of "garbage" make 31; without the
                         // length, the constructor would stop at the zero.
                         return std::string (R"({"speakerModel": "CRN"})"
                                             "\0garbage",
                                             31);
                     },
                     withSpeaker (CRN),
                     false },
        DamagedCase{
            "speakerModel99", [] { return R"({"speakerModel": 99})"; }, withSpeaker (WRN), false },
        DamagedCase{ "speakerModelMinus1",
                     [] { return R"({"speakerModel": -1})"; },
                     withSpeaker (WRN),
                     false },
        DamagedCase{ "speakerModelBeyondDouble",
                     [] { return R"({"speakerModel": 1e309})"; },
                     withSpeaker (WRN),
                     false },
        DamagedCase{ "speakerModelAsObject",
                     [] { return R"({"speakerModel": {"speakerModel": "CRN"}})"; },
                     withSpeaker (WRN),
                     false },
        DamagedCase{ "speakerModelAsArray",
                     [] { return R"({"speakerModel": ["CRN"]})"; },
                     withSpeaker (WRN),
                     false },
        DamagedCase{ "bypassBeyondDouble",
                     [] { return R"({"hardBypass": -1e309})"; },
                     withBypass (true),
                     false },
        // The parser would overflow its 64-bit accumulator on so many digits.
        DamagedCase{ "bypassAsLongNumber",
                     [] { return R"({"hardBypass": )" + repeated ("9", 400) + "}"; },
                     before,
                     true },
        DamagedCase{ "longNumberInUtf16",
                     [] { return utf16 (R"({"hardBypass": 99999999999999999999})"); },
                     before,
                     true },
        DamagedCase{ "eighteenDigits",
                     [] { return R"({"hardBypass": 999999999999999999})"; },
                     withBypass (true),
                     false }),
    [] (const auto& testParam) { return std::string (testParam.param.name); });

using RandomStateBlocks = PreparedProcessor;

// 300 seeded random blocks, every third opened with "{", and none may change any of the three
// models.
TEST_F (RandomStateBlocks, ChangeNothingAndLeaveThePluginRunning)
{
    StreamCapture log (std::clog);
    StreamCapture out (std::cout);
    StreamCapture err (std::cerr);
    // The speaker is set away from the WRN that a fresh processor reports, so a reset to it would
    // be caught. Bass is checked against Natural_Bass without being set here.
    processor.speakerModel = HRN;
    processor.phaseModel = Linear_500Hz;
    prepare (48000.0, 512);

    for (unsigned seed = 0; seed < 300; ++seed)
    {
        // The length is the seed squared modulo 20000. Seed 10 gives 100 bytes, seed 150 gives
        // 22500 % 20000 = 2500, and seed 0 gives no random bytes, only "{".
        const auto length = static_cast<std::size_t> (seed * seed) % 20000;
        // Some blocks begin like a JSON object rather than arbitrary bytes.
        const auto prefix = seed % 3 == 0 ? std::string ("{") : std::string();
        const auto bytes = prefix + randomBytes (length, seed);
        processor.setStateInformation (bytes.data(), static_cast<int> (bytes.size()));

        // Stops at the first seed that changes a setting and names it, so randomBytes can
        // regenerate that block.
        ASSERT_EQ (processor.speakerModel.load(), HRN) << "seed " << seed;
        ASSERT_EQ (processor.phaseModel.load(), Linear_500Hz) << "seed " << seed;
        ASSERT_EQ (processor.bassModel.load(), Natural_Bass) << "seed " << seed;
    }

    // A single run after all 300 loads: output must still come out finite.
    const auto output = run (test_support::randomSignal (2048, 3, 0.5f), 512);

    for (int ch = 0; ch < output.getNumChannels(); ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (output.getSample (ch, i)));
}

// No preparation here: a freshly constructed processor takes the deep block directly.
TEST (DamagedStateBlockBeforePreparation, IsRefusedWithoutLoadingAnything)
{
    // Declared before the processor so the framework stays initialised until after the processor
    // is destroyed.
    juce::ScopedJuceInitialiser_GUI juce;
    PhasewrightAudioProcessor processor;
    StreamCapture log (std::clog);
    StreamCapture err (std::cerr);
    const auto bytes = repeated ("{", deepNesting);
    processor.setStateInformation (bytes.data(), static_cast<int> (bytes.size()));

    EXPECT_EQ (processor.speakerModel.load(), WRN);
    // "loaded IR" in the log would mean the refused block still triggered a load.
    EXPECT_EQ (log.text().find ("loaded IR"), std::string::npos);
    // Exactly one line: the block is refused once, not once per level and not silently.
    EXPECT_EQ (err.lines().size(), 1u);
}
} // namespace
