/*
 * Turns one file's design into checked 32-bit PCM samples and encodes such samples as a WAV file.
 * generate fetches the speaker's phase components, which are cached per speaker and bass model,
 * and planFor picks for each component the frequency where its correction takes full effect. Each
 * choice is tested by fits, which redesigns on the shared CorrectionDesigner and measures the
 * magnitude ripple of the windowed result. Because that designer keeps only its last design,
 * generate must run rippleOf on the final plan right before extract. The quantised samples must
 * then have their peak at the table's frame and a sum within range.
 */
#include "tools/ir-generator/ResponseGenerator.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace irgen
{
namespace
{
// "Linear_500Hz" makes the phase linear from here upward.
constexpr double linearPhaseFromHz = 500.0;

// "Minimum_Phase" corrects what does not fit over the whole band down to the lowest of these
// frequencies whose correction still fits into the file's short pre-delay.
constexpr double lowestCandidateHz = 20.0;
// Candidate indices 0 to 120 run from 20 Hz up to 20 * 2^10 = 20480 Hz.
constexpr int candidateStepsPerOctave = 12;
constexpr int candidateOctaves = 10;

// A correction fits into a file when cutting it to the file's length leaves the magnitude this
// flat over the audible band: the correction must not colour the sound.
constexpr double allowedRippleDb = 0.1;

// A fitting decision this close to the limit could go the other way with another maths library;
// the generator refuses it rather than make files that depend on the machine.
constexpr double undecidableRippleDb = 1.0e-6;

// The correction leaves the level alone: unity gain at DC, and so a sum of samples of full scale.
constexpr double correctionGain = 1.0;
// A sample of exactly 1.0 scales to 2^31, one above the largest int32, so it counts as clipping.
constexpr double fullScale = 2147483648.0;
constexpr double largestSampleValue = 2147483647.0;
// The bounds apply to the sum divided by 2^31, roughly the response's gain at DC.
constexpr double lowestSum = 0.83;
constexpr double highestSum = 1.07;

// The 44 bytes are the RIFF header (12), the "fmt " chunk with its 16-byte body (24) and the
// "data" chunk header (8).
constexpr int wavHeaderBytes = 44;
constexpr int bytesPerSample = 4;

const char* bassText (BassModel bass)
{
    return bass == BassModel::naturalBass ? "Natural_Bass" : "Linear";
}

const char* phaseText (PhaseModel phase)
{
    switch (phase)
    {
        case PhaseModel::fullRange:
            return "Full_Range";
        case PhaseModel::linear500Hz:
            return "Linear_500Hz";
        case PhaseModel::minimumPhase:
            return "Minimum_Phase";
    }
    return "";
}

double candidateFrequency (int index)
{
    // Index 12 gives 40 Hz, and index 60 gives 20 * 2^5 = 640 Hz.
    return lowestCandidateHz * std::exp2 ((double) index / candidateStepsPerOctave);
}

std::vector<std::int32_t> quantise (const std::vector<double>& samples,
                                    const ResponseDesign& design)
{
    std::vector<std::int32_t> pcm;
    pcm.reserve (samples.size());
    for (const double sample : samples)
    {
        // With the default rounding mode, halves round to even.
        const double scaled = std::nearbyint (sample * correctionGain * fullScale);
        if (std::abs (scaled) > largestSampleValue)
            throw std::runtime_error (fileName (design) + ": a sample clips");
        pcm.push_back ((std::int32_t) scaled);
    }
    return pcm;
}

void checkAgainstTable (const std::vector<std::int32_t>& pcm, const ResponseDesign& design)
{
    size_t peak = 0;
    double sum = 0.0;
    for (size_t i = 0; i < pcm.size(); ++i)
    {
        sum += pcm[i];
        // Because the comparison is strict, the earliest frame wins a tie in magnitude.
        if (std::llabs (pcm[i]) > std::llabs (pcm[peak]))
            peak = i;
    }

    if ((int) peak != design.peakFrame)
        throw std::runtime_error (fileName (design) + ": peak at frame " + std::to_string (peak)
                                  + " instead of " + std::to_string (design.peakFrame));

    // For example, a sum of 1.9e9 gives 0.885, which passes.
    const double relativeSum = sum / fullScale;
    if (relativeSum < lowestSum || relativeSum > highestSum)
        throw std::runtime_error (fileName (design) + ": sum of samples "
                                  + std::to_string (relativeSum) + " of full scale");
}

// Writes little-endian, lowest byte first; with count 2 only the low 16 bits are written.
void appendBytes (std::vector<unsigned char>& bytes, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back ((unsigned char) ((value >> (8 * i)) & 0xffu));
}

// Copies exactly four characters, with no terminator.
void appendText (std::vector<unsigned char>& bytes, const char* fourCharacters)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back ((unsigned char) fourCharacters[i]);
}
} // namespace

const std::vector<ResponseDesign>& responseDesigns()
{
    using B = BassModel;
    using P = PhaseModel;
    // The fields are speaker, bass model, phase model, frames and peak frame. Every Full_Range
    // file puts its peak at half its length.
    static const std::vector<ResponseDesign> designs{
        { 0, B::naturalBass, P::fullRange, 24000, 12000 },
        { 0, B::naturalBass, P::linear500Hz, 5000, 500 },
        { 0, B::naturalBass, P::minimumPhase, 400, 200 },
        { 0, B::linear, P::fullRange, 24000, 12000 },
        { 0, B::linear, P::linear500Hz, 5000, 500 },
        { 0, B::linear, P::minimumPhase, 5000, 1000 },
        { 1, B::naturalBass, P::fullRange, 24000, 12000 },
        { 1, B::naturalBass, P::linear500Hz, 5000, 500 },
        { 1, B::naturalBass, P::minimumPhase, 2000, 200 },
        { 1, B::linear, P::fullRange, 24000, 12000 },
        { 1, B::linear, P::linear500Hz, 5000, 500 },
        { 1, B::linear, P::minimumPhase, 3000, 1000 },
        { 2, B::naturalBass, P::fullRange, 30000, 15000 },
        { 2, B::naturalBass, P::linear500Hz, 10000, 500 },
        { 2, B::naturalBass, P::minimumPhase, 400, 200 },
        { 2, B::linear, P::fullRange, 30000, 15000 },
        { 2, B::linear, P::linear500Hz, 10000, 500 },
        { 2, B::linear, P::minimumPhase, 5000, 1000 },
        { 3, B::naturalBass, P::fullRange, 30000, 15000 },
        { 3, B::naturalBass, P::linear500Hz, 6000, 500 },
        { 3, B::naturalBass, P::minimumPhase, 800, 200 },
        { 3, B::linear, P::fullRange, 30000, 15000 },
        { 3, B::linear, P::linear500Hz, 10000, 500 },
        { 3, B::linear, P::minimumPhase, 4000, 800 },
    };
    return designs;
}

std::string fileName (const ResponseDesign& design)
{
    // Speaker 1 with the linear bass model and Minimum_Phase gives "FNC_Linear_Minimum_Phase.wav".
    return speakerPhaseModels()[(size_t) design.speaker].code + "_" + bassText (design.bass) + "_"
           + phaseText (design.phase) + ".wav";
}

GeneratedResponse ResponseGenerator::generate (const ResponseDesign& design)
{
    // std::map nodes stay put, so this reference stays valid while later lookups insert.
    const auto& components = componentsFor (design.speaker, design.bass);
    const auto plan = planFor (components, design);

    // This designs the final plan once more, so extract below cuts this design and not the last
    // one that fits happened to try.
    const double ripple = rippleOf (components, plan, design);
    if (ripple > allowedRippleDb)
        throw std::runtime_error (fileName (design) + ": the correction does not fit the file ("
                                  + std::to_string (ripple) + " dB ripple)");

    auto pcm = quantise (designer.extract (design.frames, design.peakFrame), design);
    checkAgainstTable (pcm, design);
    return { std::move (pcm), plan, ripple };
}

const ResponseGenerator::Components& ResponseGenerator::componentsFor (int speaker, BassModel bass)
{
    const auto key = std::make_pair (speaker, bass);
    auto found = componentCache.find (key);
    if (found == componentCache.end())
    {
        const auto& model = speakerPhaseModels()[(size_t) speaker];
        found =
            componentCache.emplace (key, CorrectionDesigner::phaseComponents (model, bass)).first;
    }
    return found->second;
}

ResponseGenerator::Plan ResponseGenerator::planFor (const Components& components,
                                                    const ResponseDesign& design)
{
    // Every component starts at wholeBand, and Full_Range returns that plan unchanged.
    Plan plan (components.size(), CorrectionDesigner::wholeBand);
    if (design.phase == PhaseModel::fullRange)
        return plan;

    // A component whose whole correction rings out within the pre-delay keeps it; the others
    // are corrected only from a cut frequency upward.
    std::vector<bool> fitsWhole;
    // Each component is tested alone, corrected over the whole band.
    for (size_t c = 0; c < components.size(); ++c)
        fitsWhole.push_back (fits ({ components[c] }, { CorrectionDesigner::wholeBand }, design));

    Plan cutPlan = plan;
    for (size_t c = 0; c < components.size(); ++c)
        if (! fitsWhole[c])
            cutPlan[c] = linearPhaseFromHz;

    // When every component fits whole, cutPlan equals plan and no cut is searched for. Otherwise,
    // in cutPlan the 500 Hz entries only mark which components a Minimum_Phase cut applies to.
    if (design.phase == PhaseModel::linear500Hz || cutPlan == plan)
        return cutPlan;

    // lowestFittingCut gets its own copy of cutPlan, so the single cut it finds is applied here to
    // every marked component.
    const double cut = lowestFittingCut (components, cutPlan, design);
    for (auto& from : cutPlan)
        if (from != CorrectionDesigner::wholeBand)
            from = cut;
    return cutPlan;
}

double ResponseGenerator::lowestFittingCut (const Components& components,
                                            Plan plan,
                                            const ResponseDesign& design)
{
    // Overwrites the marked entries of the by-value copy, so each probe tests one common cut for
    // all of them.
    const auto fitsFrom = [&] (int candidate)
    {
        for (auto& from : plan)
            if (from != CorrectionDesigner::wholeBand)
                from = candidateFrequency (candidate);
        return fits (components, plan, design);
    };

    // The lower the correction reaches, the longer it rings ahead of its peak; bisect for the
    // lowest candidate that still fits.
    int low = 0;
    int high = candidateOctaves * candidateStepsPerOctave;
    // If the correction fits from 20 Hz, that cut is used without a search.
    if (fitsFrom (low))
        return candidateFrequency (low);
    // If it does not even fit from 20480 Hz, no candidate is accepted.
    if (! fitsFrom (high))
        throw std::runtime_error (fileName (design) + ": no correction fits the pre-delay");

    // The loop keeps low failing and high fitting; 0 and 120 first probe 60, then 30 or 90, so
    // about seven designs decide the cut.
    while (high - low > 1)
    {
        const int middle = (low + high) / 2;
        if (fitsFrom (middle))
            high = middle;
        else
            low = middle;
    }
    return candidateFrequency (high);
}

double ResponseGenerator::rippleOf (const Components& components,
                                    const Plan& plan,
                                    const ResponseDesign& design)
{
    designer.design (components, plan);
    // Measures the ripple of the windowed cut, not of the full-grid design.
    return designer.magnitudeRipple (designer.extract (design.frames, design.peakFrame));
}

bool ResponseGenerator::fits (const Components& components,
                              const Plan& plan,
                              const ResponseDesign& design)
{
    const double ripple = rippleOf (components, plan, design);
    // A ripple within 1e-6 dB of 0.1 dB on either side throws instead of deciding.
    if (std::abs (ripple - allowedRippleDb) < undecidableRippleDb)
        throw std::runtime_error (fileName (design) + ": a fitting decision is too close to call");
    // A ripple of exactly 0.1 dB counts as fitting.
    return ripple <= allowedRippleDb;
}

std::vector<unsigned char> encodeWav (const std::vector<std::int32_t>& samples)
{
    constexpr std::uint32_t formatChunkBytes = 16;
    constexpr std::uint32_t integerPcm = 1;
    constexpr std::uint32_t channels = 1;
    constexpr auto framesPerSecond = (std::uint32_t) sampleRate;
    constexpr std::uint32_t bitsPerSample = 8 * bytesPerSample;

    // For example, 24000 samples give 96000 data bytes and a RIFF size of 44 + 96000 - 8 = 96036.
    const auto dataBytes = (std::uint32_t) (samples.size() * bytesPerSample);
    std::vector<unsigned char> bytes;
    bytes.reserve (wavHeaderBytes + dataBytes);

    appendText (bytes, "RIFF");
    appendBytes (bytes, wavHeaderBytes + dataBytes - 8, 4);
    appendText (bytes, "WAVE");
    appendText (bytes, "fmt ");
    appendBytes (bytes, formatChunkBytes, 4);
    appendBytes (bytes, integerPcm, 2);
    appendBytes (bytes, channels, 2);
    appendBytes (bytes, framesPerSecond, 4);
    // The byte rate is 96000 * 1 * 4 = 384000 and the block alignment is 4.
    appendBytes (bytes, framesPerSecond * channels * bytesPerSample, 4);
    appendBytes (bytes, channels * bytesPerSample, 2);
    appendBytes (bytes, bitsPerSample, 2);
    appendText (bytes, "data");
    appendBytes (bytes, dataBytes, 4);

    for (const auto sample : samples)
        appendBytes (bytes, (std::uint32_t) sample, bytesPerSample);
    return bytes;
}
} // namespace irgen
