/*
 * Checks the text conversions of the three model enumerations. modelToString and modelToStdString
 * write each enumerator's own name, and modelFromString<T> and operator>> read it back. Reading
 * takes the first white-space-delimited word and matches it case-sensitively. Any other word falls
 * back to WRN, Linear or Full_Range, and so does the UNKNOWN_ text written for an out-of-range
 * value. The same texts are the model values stored in the state block.
 */
#include "processor/ModelEnumerations.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
// modelToString gives a juce::String, and modelFromString accepts it directly. The result must
// equal the enumerator the text came from.
TEST (ModelEnumerations, EveryEnumeratorSurvivesARoundTrip)
{
    for (auto model : { WRN, FNC, HRN, CRN })
        EXPECT_EQ (modelFromString<SpeakerModel> (modelToString (model)), model);

    for (auto model : { Natural_Bass, Linear })
        EXPECT_EQ (modelFromString<BassModel> (modelToString (model)), model);

    for (auto model : { Full_Range, Linear_500Hz, Minimum_Phase })
        EXPECT_EQ (modelFromString<PhaseModel> (modelToString (model)), model);
}

TEST (ModelEnumerations, TextsAreTheStateBlockValues)
{
    EXPECT_EQ (modelToStdString (WRN), "WRN");
    EXPECT_EQ (modelToStdString (FNC), "FNC");
    EXPECT_EQ (modelToStdString (HRN), "HRN");
    EXPECT_EQ (modelToStdString (CRN), "CRN");
    EXPECT_EQ (modelToStdString (Natural_Bass), "Natural_Bass");
    EXPECT_EQ (modelToStdString (Linear), "Linear");
    EXPECT_EQ (modelToStdString (Full_Range), "Full_Range");
    EXPECT_EQ (modelToStdString (Linear_500Hz), "Linear_500Hz");
    EXPECT_EQ (modelToStdString (Minimum_Phase), "Minimum_Phase");
    // modelToStdString and modelToString give the same text, one as std::string and the other as
    // juce::String.
    EXPECT_EQ (modelToString (Linear_500Hz), juce::String ("Linear_500Hz"));
}

TEST (ModelEnumerations, OutOfRangeValuesWriteTheirTextAndReadBackAsTheFallback)
{
    // With WRN as 0 and CRN as 3, the numbers the state tests use, 4 lies just past the last
    // speaker and -1 just before the first. Both, like 1000, write the same unknown text.
    for (auto value : { 4, -1, 1000 })
    {
        const auto speaker = modelToString (static_cast<SpeakerModel> (value));
        EXPECT_EQ (speaker, "UNKNOWN_SPEAKER_MODEL");
        // The unknown text names no enumerator, so reading it gives the fallback rather than the
        // out-of-range value: the round trip loses the number.
        EXPECT_EQ (modelFromString<SpeakerModel> (speaker), WRN);
    }

    const auto bass = modelToString (static_cast<BassModel> (2));
    EXPECT_EQ (bass, "UNKNOWN_BASS_MODEL");
    // The bass fallback is Linear, not Natural_Bass, which is the processor's starting bass model.
    EXPECT_EQ (modelFromString<BassModel> (bass), Linear);

    const auto phase = modelToString (static_cast<PhaseModel> (-1));
    EXPECT_EQ (phase, "UNKNOWN_PHASE_MODEL");
    EXPECT_EQ (modelFromString<PhaseModel> (phase), Full_Range);
}

// One input text and the value each of the three readers must give for it. Every reader sees every
// text, so a phase name such as Minimum_Phase reads as the fallback for speaker and bass.
struct ReadCase
{
    const char* text;
    SpeakerModel speaker;
    BassModel bass;
    PhaseModel phase;
};

class ModelReading : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P (ModelReading, ReadsTheFirstWordExactlyOrFallsBack)
{
    const auto& c = GetParam();
    EXPECT_EQ (modelFromString<SpeakerModel> (c.text), c.speaker) << c.text;
    EXPECT_EQ (modelFromString<BassModel> (c.text), c.bass) << c.text;
    EXPECT_EQ (modelFromString<PhaseModel> (c.text), c.phase) << c.text;
}

INSTANTIATE_TEST_SUITE_P (Texts,
                          ModelReading,
                          ::testing::Values (
                              // Case-sensitive: a lower-case text names nothing.
                              ReadCase{ "linear_500hz", WRN, Linear, Full_Range },
                              ReadCase{ "natural_bass", WRN, Linear, Full_Range },
                              ReadCase{ "crn", WRN, Linear, Full_Range },
                              // Only the first word counts, after leading white space.
                              ReadCase{ "   Minimum_Phase and more", WRN, Linear, Minimum_Phase },
                              ReadCase{ "Natural Bass", WRN, Linear, Full_Range },
                              ReadCase{ "\tNatural_Bass\n", WRN, Natural_Bass, Full_Range },
                              ReadCase{ "HRN", HRN, Linear, Full_Range },
                              ReadCase{ "Linear_500Hz", WRN, Linear, Linear_500Hz },
                              // Nothing to read gives every fallback.
                              ReadCase{ "", WRN, Linear, Full_Range },
                              ReadCase{ "   ", WRN, Linear, Full_Range },
                              // A number is just another unknown word.
                              ReadCase{ "2", WRN, Linear, Full_Range }));

TEST (ModelEnumerations, StreamReadingAlwaysStoresAValue)
{
    std::istringstream empty ("");
    auto speaker = CRN;
    // An empty stream yields no word, yet the extraction still overwrites CRN with the fallback
    // WRN instead of leaving the variable as it was.
    empty >> speaker;
    EXPECT_EQ (speaker, WRN);

    std::istringstream words ("FNC Linear Minimum_Phase");
    SpeakerModel s{};
    BassModel b{};
    PhaseModel p{};
    // Each extraction takes the next word, so one stream feeds all three types in order.
    words >> s >> b >> p;
    EXPECT_EQ (s, FNC);
    EXPECT_EQ (b, Linear);
    EXPECT_EQ (p, Minimum_Phase);
}
} // namespace
