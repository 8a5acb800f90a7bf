#pragma once

#include "tools/ir-generator/SpeakerModels.h"

#include <fftw3.h>

#include <vector>

namespace irgen
{
/** Designs phase-correction impulse responses in the frequency domain on a fine grid.

    A design is an all-pass whose phase is the negative of a sum of phase components of a
    speaker (each crossover, the vented-box roll-off), each corrected either over the whole band
    or in full from a chosen frequency upward and faded out over the octave below it. The inverse
    transform leaves the zero-delay impulse response on the grid (negative times wrap around to
    its end); extract() cuts a file's worth of it with the peak where the file wants it.
*/
class CorrectionDesigner
{
public:
    // 2^18 points at 96 kHz: 0.37 Hz spacing and a 2.7 s period, far longer than the slowest
    // ringing of any vented-box roll-off here, so nothing aliases in time.
    static constexpr int gridSize = 1 << 18;

    /** Fraction of the pre-delay (and of the part after the peak) that the window tapers. */
    static constexpr double taperFraction = 0.25;

    /** As a component's full-correction frequency: corrected over the whole band. */
    static constexpr double wholeBand = 0.0;

    using Phase = std::vector<double>;

    CorrectionDesigner();
    ~CorrectionDesigner();

    CorrectionDesigner (const CorrectionDesigner&) = delete;
    CorrectionDesigner& operator= (const CorrectionDesigner&) = delete;

    /** The phase components of a speaker at every bin of the grid, from DC to Nyquist: one per
        crossover, and with a linear bass model one for the vented-box roll-off. */
    static std::vector<Phase> phaseComponents (const SpeakerPhaseModel& speaker, BassModel bass);

    /** Designs the correction of the components, each in full from its entry of
        fullCorrectionFromHz upward (or wholeBand). */
    void design (const std::vector<Phase>& components,
                 const std::vector<double>& fullCorrectionFromHz);

    /** The last design delayed by peakFrame samples and windowed to `frames` samples. */
    std::vector<double> extract (int frames, int peakFrame) const;

    /** Largest deviation in dB from a flat magnitude, 20 Hz to 20 kHz, of a windowed response. */
    double magnitudeRipple (const std::vector<double>& response);

private:
    double sampleAt (int time) const;

    double* timeDomain = nullptr;
    fftw_complex* spectrum = nullptr;
    fftw_plan inverse = nullptr;

    double* analysisInput = nullptr;
    fftw_complex* analysisSpectrum = nullptr;
    fftw_plan analysis = nullptr;
};
} // namespace irgen
