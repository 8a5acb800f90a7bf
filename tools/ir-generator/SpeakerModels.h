#pragma once

#include <string>
#include <vector>

namespace irgen
{
/** The rate of every impulse response, and of the digital models of the speakers' filters. */
constexpr double sampleRate = 96000.0;

enum class BassModel
{
    naturalBass,
    linear
};

enum class PhaseModel
{
    fullRange,
    linear500Hz,
    minimumPhase
};

/** The phase behaviour of one loudspeaker: its Linkwitz-Riley crossovers (4th order, whose
    summed outputs form an all-pass) and the 4th-order high-pass of its vented box. */
struct SpeakerPhaseModel
{
    std::string code;
    double ventedBoxCornerHz;
    std::vector<double> crossoverFrequenciesHz;
};

/** The four speakers, in the order of their model values. */
const std::vector<SpeakerPhaseModel>& speakerPhaseModels();

/** Unwrapped phase in radians of the summed outputs of a 4th-order Linkwitz-Riley crossover:
    0 at DC, falling to -2 pi far above the crossover frequency. */
double crossoverPhase (double crossoverHz, double frequencyHz);

/** Unwrapped phase in radians of a 4th-order Butterworth (B4) vented-box roll-off: 2 pi at DC,
    falling to 0 far above the corner. */
double ventedBoxPhase (double cornerHz, double frequencyHz);

/** The phase that the correction removes: the crossovers' all-pass phase, and with a linear bass
    model the roll-off's phase as well. */
double phaseToCorrect (const SpeakerPhaseModel& speaker, BassModel bass, double frequencyHz);
} // namespace irgen
