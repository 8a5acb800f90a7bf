/*
 * Checks each committed impulse-response WAV file against its table row. The checks cover the
 * exact header and size, the position of the single largest sample, the absence of clipping and a
 * DC sum within bounds. The response must also be flat in magnitude and undo the speaker's
 * crossover and vented-box phase where the file's phase model promises it. Samples are decoded
 * from the bytes after the 44-byte header, and the response at each third-octave frequency is
 * summed directly with the peak frame as time zero. A last test regenerates every design and
 * allows each sample to differ from the file by one step.
 */
#include "ImpulseResponseTable.h"

#include "tools/ir-generator/ResponseGenerator.h"
#include "tools/ir-generator/SpeakerModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace
{
using resource_tests::ImpulseResponseRow;

// This is 2^31, so a 32-bit sample divides to a value in [-1, 1).
constexpr double fullScale = 2147483648.0;
constexpr double sampleRate = 96000.0;
constexpr double pi = 3.14159265358979323846;
constexpr int headerBytes = 44;

// Bounds for the sum of all samples over full scale, which is the response at 0 Hz.
constexpr double lowestSum = 0.83;
constexpr double highestSum = 1.07;

// The generator keeps every correction within 0.1 dB of flat on its analysis grid; between grid
// points the response may stray a little further.
constexpr double magnitudeToleranceDb = 0.15;
constexpr double phaseToleranceDegrees = 1.0;
constexpr double linear500HzFromHz = 500.0;

std::vector<unsigned char> readCommitted (const std::string& fileName)
{
    std::ifstream file (std::string (PHASEWRIGHT_IMPULSE_RESPONSE_DIR) + "/" + fileName,
                        std::ios::binary);
    return { std::istreambuf_iterator<char> (file), std::istreambuf_iterator<char>() };
}

void appendLittleEndian (std::vector<unsigned char>& bytes, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back ((unsigned char) (value >> (8 * i)));
}

void appendText (std::vector<unsigned char>& bytes, const std::string& text)
{
    bytes.insert (bytes.end(), text.begin(), text.end());
}

/** Mono, 96000 Hz, 32-bit integer PCM, nothing between the format and the data. */
std::vector<unsigned char> expectedHeader (int frames)
{
    std::vector<unsigned char> header;
    appendText (header, "RIFF");
    // The RIFF size counts everything after its own eight bytes: for 1000 frames, 44 + 4000 − 8 =
    // 4036.
    appendLittleEndian (header, (std::uint32_t) (headerBytes + 4 * frames - 8), 4);
    appendText (header, "WAVEfmt ");
    appendLittleEndian (header, 16, 4);
    // Format 1 is integer PCM, followed by one channel. The byte rate below is 96000 frames × 4
    // bytes, and each frame takes 4 bytes of 32 bits.
    appendLittleEndian (header, 1, 2);
    appendLittleEndian (header, 1, 2);
    appendLittleEndian (header, 96000, 4);
    appendLittleEndian (header, 384000, 4);
    appendLittleEndian (header, 4, 2);
    appendLittleEndian (header, 32, 2);
    appendText (header, "data");
    appendLittleEndian (header, (std::uint32_t) (4 * frames), 4);
    return header;
}

std::vector<std::int32_t> samplesOf (const std::vector<unsigned char>& file)
{
    std::vector<std::int32_t> samples;
    // Stops before a trailing partial word, so only whole samples are read.
    for (size_t i = headerBytes; i + 4 <= file.size(); i += 4)
    {
        // The top byte is widened to unsigned before the shift by 24, since shifting the int it
        // would otherwise be promoted to could overflow for bytes of 128 and up.
        const std::uint32_t word = file[i] | (file[i + 1] << 8) | (file[i + 2] << 16)
                                   | ((std::uint32_t) file[i + 3] << 24);
        samples.push_back ((std::int32_t) word);
    }
    return samples;
}

/** The response at one frequency by a direct sum, with the file's delay taken out. */
std::complex<double>
responseAt (const std::vector<std::int32_t>& samples, int peakFrame, double frequencyHz)
{
    // Measuring time from the peak frame removes the linear phase of the file's delay, so a
    // corrected response has phase near zero. At 1 kHz, omega is 2π × 1000 / 96000 ≈ 0.0654
    // radians per sample.
    const double omega = 2.0 * pi * frequencyHz / sampleRate;
    std::complex<double> sum;
    for (size_t n = 0; n < samples.size(); ++n)
        sum += samples[n] / fullScale * std::polar (1.0, -omega * ((double) n - peakFrame));
    return sum;
}

/** Third-octave frequencies across the audible band. */
std::vector<double> audibleFrequencies()
{
    std::vector<double> frequencies;
    // 20 × 2^(k/3) for k from 0 to 29 runs from 20 Hz to about 16.3 kHz; 20 kHz is added as the
    // top point, giving 31 frequencies in all.
    for (int third = 0; third < 30; ++third)
        frequencies.push_back (20.0 * std::exp2 (third / 3.0));
    frequencies.push_back (20000.0);
    return frequencies;
}

bool endsWith (const std::string& text, const std::string& ending)
{
    return text.size() >= ending.size()
           && text.compare (text.size() - ending.size(), ending.size(), ending) == 0;
}

const irgen::SpeakerPhaseModel* speakerOf (const std::string& resourceName)
{
    for (const auto& model : irgen::speakerPhaseModels())
        if (resourceName.rfind (model.code + "_", 0) == 0)
            return &model;
    return nullptr;
}

/** Where a file's correction must have undone the speaker's phase: everywhere for "Full_Range",
    from 500 Hz up for "Linear_500Hz"; "Minimum_Phase" corrects only as low as fits into its
    pre-delay, so for it only the flat magnitude is certain. */
std::optional<double> phaseCorrectedFromHz (const std::string& resourceName)
{
    if (endsWith (resourceName, "_Full_Range_wav"))
        return 0.0;
    if (endsWith (resourceName, "_Linear_500Hz_wav"))
        return linear500HzFromHz;
    return std::nullopt;
}

class ImpulseResponseFile : public ::testing::TestWithParam<ImpulseResponseRow>
{
protected:
    std::string resourceName() const { return GetParam().resourceName; }
    std::vector<unsigned char> file() const
    {
        return readCommitted (resource_tests::fileNameOf (resourceName()));
    }
};
} // namespace

TEST_P (ImpulseResponseFile, HasTheHeaderAndSizeOfTheTable)
{
    const auto bytes = file();
    ASSERT_EQ ((int) bytes.size(), GetParam().bytes);

    const std::vector<unsigned char> header (bytes.begin(), bytes.begin() + headerBytes);
    EXPECT_EQ (header, expectedHeader (GetParam().frames));
}

TEST_P (ImpulseResponseFile, PeaksSumsAndStaysBelowFullScaleAsTheTableSays)
{
    const auto samples = samplesOf (file());
    ASSERT_EQ ((int) samples.size(), GetParam().frames);

    // llabs on the widened value keeps the most negative 32-bit sample from overflowing, as abs on
    // an int would.
    const auto magnitude = [] (std::int32_t sample) { return std::llabs (sample); };
    // max_element returns the first of equal maxima, so the count below is what proves the peak
    // unique.
    const auto peak =
        std::max_element (samples.begin(),
                          samples.end(),
                          [&] (auto a, auto b) { return magnitude (a) < magnitude (b); });
    EXPECT_EQ (peak - samples.begin(), GetParam().peakFrame);
    EXPECT_EQ (std::count_if (samples.begin(),
                              samples.end(),
                              [&] (auto s) { return magnitude (s) == magnitude (*peak); }),
               1)
        << "the largest magnitude is not unique";

    // A clipped sample sits at one of the two ends of the 32-bit range.
    EXPECT_LT (magnitude (*peak), 2147483647LL);

    double sum = 0.0;
    for (const auto sample : samples)
        sum += sample;
    EXPECT_GE (sum / fullScale, lowestSum);
    EXPECT_LE (sum / fullScale, highestSum);
}

TEST_P (ImpulseResponseFile, LeavesTheMagnitudeFlatAndUndoesTheSpeakersPhase)
{
    const auto name = resourceName();
    const auto samples = samplesOf (file());
    ASSERT_EQ ((int) samples.size(), GetParam().frames);

    const auto* speaker = speakerOf (name);
    ASSERT_NE (speaker, nullptr);
    // Characters 3 to 10 read _Linear_ only when the bass model follows a three-letter speaker
    // code, as in WRN_Linear_Full_Range_wav.
    const bool linearBass = name.compare (3, 8, "_Linear_") == 0;
    const auto correctedFromHz = phaseCorrectedFromHz (name);

    for (const double frequency : audibleFrequencies())
    {
        SCOPED_TRACE (frequency);
        const auto response = responseAt (samples, GetParam().peakFrame, frequency);
        EXPECT_NEAR (20.0 * std::log10 (std::abs (response)), 0.0, magnitudeToleranceDb);

        // Magnitude is checked at every frequency, phase only from the corrected frequency up.
        if (! correctedFromHz || frequency < *correctedFromHz)
            continue;

        double speakerPhase = 0.0;
        for (const double crossoverHz : speaker->crossoverFrequenciesHz)
            speakerPhase += irgen::crossoverPhase (crossoverHz, frequency);
        if (linearBass)
            speakerPhase += irgen::ventedBoxPhase (speaker->ventedBoxCornerHz, frequency);

        // Multiplying by the speaker's phase adds it back, so a file that applied its inverse ends
        // at zero degrees.
        const auto corrected = response * std::polar (1.0, speakerPhase);
        EXPECT_NEAR (std::arg (corrected) * 180.0 / pi, 0.0, phaseToleranceDegrees);
    }
}

// Each table row becomes one instance, named by its resource stem.
INSTANTIATE_TEST_SUITE_P (EmbeddedTable,
                          ImpulseResponseFile,
                          ::testing::ValuesIn (resource_tests::impulseResponseTable),
                          [] (const auto& row)
                          { return resource_tests::stemOf (row.param.resourceName); });

// The generator's maths differs between machines only in the last bits of the library's
// transcendental functions, which can move a rounded sample by one step and nothing more.
TEST (ImpulseResponseGenerator, ReproducesTheCommittedFiles)
{
    irgen::ResponseGenerator generator;
    for (const auto& design : irgen::responseDesigns())
    {
        const auto name = irgen::fileName (design);
        SCOPED_TRACE (name);

        const auto generated = irgen::encodeWav (generator.generate (design).samples);
        const auto committed = readCommitted (name);
        // The size and the 44 header bytes must match exactly; only the sample values get the
        // one-step allowance.
        ASSERT_EQ (generated.size(), committed.size());
        EXPECT_TRUE (
            std::equal (generated.begin(), generated.begin() + headerBytes, committed.begin()));

        const auto generatedSamples = samplesOf (generated);
        const auto committedSamples = samplesOf (committed);
        long long largestDifference = 0;
        for (size_t i = 0; i < generatedSamples.size(); ++i)
            largestDifference =
                std::max (largestDifference,
                          std::llabs ((long long) generatedSamples[i] - committedSamples[i]));
        EXPECT_LE (largestDifference, 1);
    }
}
