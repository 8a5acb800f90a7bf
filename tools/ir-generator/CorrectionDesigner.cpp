#include "tools/ir-generator/CorrectionDesigner.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace irgen
{
namespace
{
constexpr double pi = 3.14159265358979323846;

constexpr int binCount = CorrectionDesigner::gridSize / 2 + 1;

// A correction that does not cover the whole band fades in over this many octaves below the
// frequency where it takes full effect.
constexpr double fadeInOctaves = 1.0;

// Long enough for the longest file, so that the magnitude is read off the whole response.
constexpr int analysisSize = 1 << 17;
constexpr double lowestAudibleHz = 20.0;
constexpr double highestAudibleHz = 20000.0;

double binFrequency (int bin, int size) { return bin * sampleRate / size; }

/** How much of a correction applies at a frequency: a raised cosine over log frequency. */
double correctionWeight (double frequencyHz, double fullCorrectionFromHz)
{
    if (fullCorrectionFromHz <= CorrectionDesigner::wholeBand
        || frequencyHz >= fullCorrectionFromHz)
        return 1.0;

    const double fadeStartHz = fullCorrectionFromHz / std::exp2 (fadeInOctaves);
    if (frequencyHz <= fadeStartHz)
        return 0.0;

    const double position = std::log2 (frequencyHz / fadeStartHz) / fadeInOctaves;
    return 0.5 - 0.5 * std::cos (pi * position);
}

/** The whole turns of a phase component in the middle of its fade. Each component starts and
    ends on whole turns (its filters' phases close on multiples of 2 pi at DC and at Nyquist), so
    its correction may drop any number of them; dropping those that have built up where the
    correction fades in leaves it the least phase to ramp, and so the shortest ringing. */
double turnsToDrop (const CorrectionDesigner::Phase& phase, double fullCorrectionFromHz)
{
    if (fullCorrectionFromHz <= CorrectionDesigner::wholeBand)
        return 0.0;

    const double fadeMiddleHz = fullCorrectionFromHz / std::exp2 (fadeInOctaves / 2.0);
    const auto bin =
        (size_t) std::lround (fadeMiddleHz / sampleRate * CorrectionDesigner::gridSize);
    return std::nearbyint (phase[bin] / (2.0 * pi));
}

/** Raised-cosine rise from 0 to 1 over `length` samples; `index` counts from the outer edge. */
double taper (int index, int length) { return 0.5 - 0.5 * std::cos (pi * (index + 0.5) / length); }
} // namespace

CorrectionDesigner::CorrectionDesigner()
{
    timeDomain = fftw_alloc_real (gridSize);
    spectrum = fftw_alloc_complex (binCount);
    analysisInput = fftw_alloc_real (analysisSize);
    analysisSpectrum = fftw_alloc_complex (analysisSize / 2 + 1);
    if (timeDomain == nullptr || spectrum == nullptr || analysisInput == nullptr
        || analysisSpectrum == nullptr)
    {
        fftw_free (analysisSpectrum);
        fftw_free (analysisInput);
        fftw_free (spectrum);
        fftw_free (timeDomain);
        throw std::bad_alloc();
    }

    // Scalar codelets and the estimating planner keep the arithmetic, and so the files, the same
    // from run to run.
    const unsigned flags = FFTW_ESTIMATE | FFTW_NO_SIMD | FFTW_DESTROY_INPUT;
    inverse = fftw_plan_dft_c2r_1d (gridSize, spectrum, timeDomain, flags);
    analysis = fftw_plan_dft_r2c_1d (analysisSize, analysisInput, analysisSpectrum, flags);
}

CorrectionDesigner::~CorrectionDesigner()
{
    fftw_destroy_plan (analysis);
    fftw_destroy_plan (inverse);
    fftw_free (analysisSpectrum);
    fftw_free (analysisInput);
    fftw_free (spectrum);
    fftw_free (timeDomain);
}

std::vector<CorrectionDesigner::Phase>
CorrectionDesigner::phaseComponents (const SpeakerPhaseModel& speaker, BassModel bass)
{
    std::vector<Phase> components;
    const auto addComponent = [&components] (auto phaseAt)
    {
        Phase phase (binCount);
        for (int bin = 0; bin < binCount; ++bin)
            phase[(size_t) bin] = phaseAt (binFrequency (bin, gridSize));
        components.push_back (std::move (phase));
    };

    for (const double crossoverHz : speaker.crossoverFrequenciesHz)
        addComponent ([crossoverHz] (double hz) { return crossoverPhase (crossoverHz, hz); });
    if (bass == BassModel::linear)
        addComponent ([&speaker] (double hz)
                      { return ventedBoxPhase (speaker.ventedBoxCornerHz, hz); });
    return components;
}

void CorrectionDesigner::design (const std::vector<Phase>& components,
                                 const std::vector<double>& fullCorrectionFromHz)
{
    std::vector<double> turns;
    for (size_t c = 0; c < components.size(); ++c)
        turns.push_back (turnsToDrop (components[c], fullCorrectionFromHz[c]));

    for (int bin = 0; bin < binCount; ++bin)
    {
        const double frequency = binFrequency (bin, gridSize);
        double phase = 0.0;
        for (size_t c = 0; c < components.size(); ++c)
            phase -= correctionWeight (frequency, fullCorrectionFromHz[c])
                     * (components[c][(size_t) bin] - 2.0 * pi * turns[c]);

        spectrum[bin][0] = std::cos (phase);
        spectrum[bin][1] = std::sin (phase);
    }

    // DC and Nyquist of a real signal are real.
    spectrum[0][1] = 0.0;
    spectrum[binCount - 1][1] = 0.0;

    fftw_execute (inverse);

    for (int i = 0; i < gridSize; ++i)
        timeDomain[i] /= gridSize;
}

double CorrectionDesigner::sampleAt (int time) const
{
    return timeDomain[(time % gridSize + gridSize) % gridSize];
}

std::vector<double> CorrectionDesigner::extract (int frames, int peakFrame) const
{
    std::vector<double> samples ((size_t) frames);
    for (int frame = 0; frame < frames; ++frame)
        samples[(size_t) frame] = sampleAt (frame - peakFrame);

    const auto preTaper = (int) (peakFrame * taperFraction);
    for (int i = 0; i < preTaper; ++i)
        samples[(size_t) i] *= taper (i, preTaper);

    const auto postTaper = (int) ((frames - peakFrame) * taperFraction);
    for (int i = 0; i < postTaper; ++i)
        samples[(size_t) (frames - 1 - i)] *= taper (i, postTaper);

    return samples;
}

double CorrectionDesigner::magnitudeRipple (const std::vector<double>& response)
{
    std::fill (analysisInput, analysisInput + analysisSize, 0.0);
    std::copy (response.begin(), response.end(), analysisInput);
    fftw_execute (analysis);

    double worst = 0.0;
    for (int bin = 0; bin <= analysisSize / 2; ++bin)
    {
        const double frequency = binFrequency (bin, analysisSize);
        if (frequency < lowestAudibleHz || frequency > highestAudibleHz)
            continue;

        const double magnitude = std::hypot (analysisSpectrum[bin][0], analysisSpectrum[bin][1]);
        worst = std::max (worst, std::abs (20.0 * std::log10 (magnitude)));
    }
    return worst;
}
} // namespace irgen
