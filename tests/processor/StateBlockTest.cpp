/*
 * Checks the processor's state block. getStateInformation writes the five settings as a one-line
 * JSON object. setStateInformation reads back whichever keys a text names and leaves the other
 * settings as they were. The tests move the block as plain text through stateOf and restore, on
 * the PreparedProcessor fixture. Tests that prepare first can see from "loaded IR" on std::clog
 * whether a restore reloads the impulse response. Model values read as in modelFromString, with
 * its fallbacks. A flag takes any value present as true or false; only a missing key keeps it.
 */
#include "ProcessorFixture.h"

namespace
{
using namespace processor_test;
using test_support::StreamCapture;

// The block the processor writes with its starting settings, key order and spacing included. Its
// 128 bytes are compared exactly below.
const std::string defaultState =
    R"({"hardBypass": false, "processingEnabled": true, "phaseModel": "Full_Range", )"
    R"("speakerModel": "WRN", "bassModel": "Natural_Bass"})";

// Returns the written block as text so tests can compare it or search it for a key.
std::string stateOf (PhasewrightAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block.toString().toStdString();
}

void restore (PhasewrightAudioProcessor& processor, const std::string& text)
{
    // The size is passed explicitly, so the text need not be zero-terminated; an empty string
    // gives size 0.
    processor.setStateInformation (text.data(), static_cast<int> (text.size()));
}

using StateBlock = PreparedProcessor;

TEST_F (StateBlock, DefaultsAreTheExact128ByteText)
{
    juce::MemoryBlock block;
    // Old content must be replaced, not appended to: these 29 bytes must be gone from the 128 that
    // are checked.
    block.append ("leftover content that must go", 29);

    // getStateInformation also writes the state to std::clog in multi-line form; the capture holds
    // it for the last check.
    StreamCapture log (std::clog);
    processor.getStateInformation (block);

    ASSERT_EQ (block.getSize(), 128u);
    EXPECT_EQ (std::string (static_cast<const char*> (block.getData()), block.getSize()),
               defaultState);
    // The framework's multi-line form, with its own line ends, then one newline.
    EXPECT_EQ (log.text(),
               "{\r\n  \"hardBypass\": false,\r\n  \"processingEnabled\": true,\r\n"
               "  \"phaseModel\": \"Full_Range\",\r\n  \"speakerModel\": \"WRN\",\r\n"
               "  \"bassModel\": \"Natural_Bass\"\r\n}\n");
}

TEST_F (StateBlock, EveryCombinationSurvivesARoundTrip)
{
    // Each stateOf call writes to std::clog; the capture collects that text over all 96
    // combinations.
    StreamCapture log (std::clog);

    for (auto speaker : { WRN, FNC, HRN, CRN })
        for (auto bass : { Natural_Bass, Linear })
            for (auto phase : { Full_Range, Linear_500Hz, Minimum_Phase })
                for (auto bypass : { false, true })
                    for (auto enabled : { false, true })
                    {
                        // A fresh source for each combination, so each written block holds exactly
                        // the five values set here, read back into the one fixture processor.
                        PhasewrightAudioProcessor source;
                        source.speakerModel = speaker;
                        source.bassModel = bass;
                        source.phaseModel = phase;
                        source.hardBypass = bypass;
                        source.processingEnabled = enabled;

                        restore (processor, stateOf (source));

                        EXPECT_EQ (processor.speakerModel.load(), speaker);
                        EXPECT_EQ (processor.bassModel.load(), bass);
                        EXPECT_EQ (processor.phaseModel.load(), phase);
                        EXPECT_EQ (processor.hardBypass.load(), bypass);
                        EXPECT_EQ (processor.processingEnabled.load(), enabled);
                    }
}

TEST_F (StateBlock, OutOfRangeModelsAreWrittenAsTheirUnknownText)
{
    // 7 lies past every phase model. It is written as the unknown text, which reads back as
    // Full_Range.
    processor.phaseModel = 7;
    StreamCapture log (std::clog);
    EXPECT_NE (stateOf (processor).find (R"("phaseModel": "UNKNOWN_PHASE_MODEL")"),
               std::string::npos);
}

// Expected values after a restore, as raw numbers. Phase 0 is Full_Range, 1 Linear_500Hz and 2
// Minimum_Phase. Speaker 0 is WRN, 1 FNC, 2 HRN and 3 CRN. Bass 0 is Natural_Bass and 1 Linear.
struct PartialCase
{
    const char* name;
    const char* text;
    bool hardBypass;
    bool processingEnabled;
    std::int32_t phase;
    std::int32_t speaker;
    std::int32_t bass;
};

class PartialState : public StateBlock, public ::testing::WithParamInterface<PartialCase>
{
};

TEST_P (PartialState, SetsOnlyWhatItNames)
{
    const auto& c = GetParam();
    // These starting values differ from the defaults, so a key the text leaves out shows as an
    // unchanged value rather than a default. hardBypass keeps its default, false.
    processor.speakerModel = HRN;
    processor.bassModel = Natural_Bass;
    processor.phaseModel = Linear_500Hz;
    processor.processingEnabled = false;

    restore (processor, c.text);

    EXPECT_EQ (processor.hardBypass.load(), c.hardBypass);
    EXPECT_EQ (processor.processingEnabled.load(), c.processingEnabled);
    EXPECT_EQ (processor.phaseModel.load(), c.phase);
    EXPECT_EQ (processor.speakerModel.load(), c.speaker);
    EXPECT_EQ (processor.bassModel.load(), c.bass);
}

// A text that is not a JSON object changes nothing; this covers an array, a bare literal, a string
// and a non-JSON text. A number for a model reads as an unknown word and gives the fallback:
// phaseModel 2 gives 0, Full_Range, not Minimum_Phase. A flag turns true for 1, " Yes ", "TRUE"
// and a text starting with 2, and false for null.
INSTANTIATE_TEST_SUITE_P (
    Texts,
    PartialState,
    ::testing::Values (
        PartialCase{ "bassOnly", R"({"bassModel": "Linear"})", false, false, 1, 2, 1 },
        PartialCase{ "speakerOnly", R"({"speakerModel": "CRN"})", false, false, 1, 3, 0 },
        PartialCase{ "emptyObject", "{}", false, false, 1, 2, 0 },
        PartialCase{ "array", R"([{"speakerModel": "CRN"}, 1])", false, false, 1, 2, 0 },
        PartialCase{ "notJson", "speakerModel = CRN", false, false, 1, 2, 0 },
        PartialCase{ "literalTrue", "true", false, false, 1, 2, 0 },
        PartialCase{ "string", R"("CRN")", false, false, 1, 2, 0 },
        PartialCase{ "bypassAsOne", R"({"hardBypass": 1})", true, false, 1, 2, 0 },
        PartialCase{ "bypassAsYes", R"({"hardBypass": " Yes "})", true, false, 1, 2, 0 },
        PartialCase{
            "enabledAsTrueText", R"({"processingEnabled": "TRUE"})", false, true, 1, 2, 0 },
        PartialCase{ "enabledAsNull", R"({"processingEnabled": null})", false, false, 1, 2, 0 },
        PartialCase{ "enabledAsLeadingNumber",
                     R"({"processingEnabled": "2 of them"})",
                     false,
                     true,
                     1,
                     2,
                     0 },
        PartialCase{ "phaseAsNumber", R"({"phaseModel": 2})", false, false, 0, 2, 0 },
        PartialCase{
            "unknownTexts", R"({"speakerModel": "crn", "bassModel": "x"})", false, false, 1, 0, 1 },
        PartialCase{ "keysAreCaseSensitive", R"({"SpeakerModel": "CRN"})", false, false, 1, 2, 0 },
        // The parser reads one value and stops: what follows the object is never looked at.
        PartialCase{
            "textAfterTheObject", R"({"speakerModel": "FNC"} trailing)", false, false, 1, 1, 0 },
        PartialCase{
            "bracketsAfterTheObject", R"({"speakerModel":"FNC"}}}]])", false, false, 1, 1, 0 },
        PartialCase{ "otherKeysIgnored",
                     R"({"volume": 3, "phaseModel": "Minimum_Phase"})",
                     false,
                     false,
                     2,
                     2,
                     0 }),
    [] (const auto& testParam) { return std::string (testParam.param.name); });

// Only a missing key keeps a switch as it was: any text that does not read as true turns it off.
TEST_F (StateBlock, AnUnknownTextSwitchesAFlagOff)
{
    processor.processingEnabled = true;
    processor.hardBypass = true;

    // Both flags start true, so reading false shows these texts were read, not skipped.
    restore (processor, R"({"processingEnabled": "maybe", "hardBypass": "no"})");

    EXPECT_FALSE (processor.processingEnabled.load());
    EXPECT_FALSE (processor.hardBypass.load());
}

TEST_F (StateBlock, NullOrEmptyDataChangesNothing)
{
    processor.speakerModel = CRN;
    // Size 0 is ignored whether the pointer is null or not, and neither call resets the fields to
    // defaults.
    processor.setStateInformation (nullptr, 0);
    processor.setStateInformation ("", 0);
    EXPECT_EQ (processor.speakerModel.load(), CRN);
}

TEST_F (StateBlock, BeforePreparationSetsTheFieldsAndLoadsNothing)
{
    StreamCapture log (std::clog);
    // Without an engine the restore only stores the model, and no load is logged.
    restore (processor, R"({"speakerModel": "FNC"})");
    EXPECT_EQ (processor.speakerModel.load(), FNC);
    EXPECT_EQ (log.text().find ("loaded IR"), std::string::npos);

    // Without an engine blocks pass unchanged.
    const auto input = test_support::randomSignal (512, 5, 0.5f);
    EXPECT_EQ (test_support::channelSamples (run (input, 512), 0), input);
}

// Loading again would restart the convolution with an empty history.
TEST_F (StateBlock, AfterPreparationOnlyAnotherModelReloadsTheIr)
{
    prepare (48000.0, 512);

    struct Case
    {
        const char* text;
        bool reloads;
    };

    // Each case applies on top of the ones before. The repeated FNC and Minimum_Phase restore
    // matches the current models, so it reloads nothing. The first case naming WRN names the
    // speaker already set.
    for (const auto& c :
         { Case{ "{}", false },
           Case{ "[]", false },
           Case{ R"({"speakerModel": "WRN", "hardBypass": true})", false },
           Case{ R"({"speakerModel": "FNC", "phaseModel": "Minimum_Phase"})", true },
           Case{ R"({"speakerModel": "FNC", "phaseModel": "Minimum_Phase"})", false },
           Case{ R"({"bassModel": "Linear"})", true },
           Case{ "true", false },
           Case{ "", false } })
    {
        StreamCapture log (std::clog);
        restore (processor, c.text);
        EXPECT_EQ (log.text().find ("loaded IR") != std::string::npos, c.reloads) << c.text;
    }

    // The restores accumulate, so the loaded IR is the one for FNC, Linear and Minimum_Phase. Its
    // resampled length at 48 kHz equals the tail the processor reports.
    EXPECT_EQ (tailInSamples (processor, 48000.0),
               resampledIr (irName (FNC, Linear, Minimum_Phase), 48000.0).size());
}
} // namespace
