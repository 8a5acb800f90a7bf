#include "tools/ir-generator/SpeakerModels.h"

#include <cmath>

namespace irgen
{
namespace
{
constexpr double pi = 3.14159265358979323846;

// A 4th-order Linkwitz-Riley filter is a squared 2nd-order Butterworth section.
constexpr double linkwitzRileySectionQ = 0.70710678118654752;

// A B4 vented-box alignment is a 4th-order Butterworth high-pass: two 2nd-order sections with
// Q = 1 / (2 cos (pi / 8)) and Q = 1 / (2 cos (3 pi / 8)).
constexpr double ventedBoxLowQ = 0.54119610014619699;
constexpr double ventedBoxHighQ = 1.30656296487637653;

// Wren: small two-way, 5-inch woofer and soft-dome tweeter.
constexpr double wrenCrossoverHz = 2800.0;
constexpr double wrenVentedBoxCornerHz = 55.0;

// Finch: two-way, 7-inch woofer.
constexpr double finchCrossoverHz = 1900.0;
constexpr double finchVentedBoxCornerHz = 42.0;

// Heron: three-way, 8-inch woofer, 3-inch dome midrange.
constexpr double heronLowCrossoverHz = 450.0;
constexpr double heronHighCrossoverHz = 3200.0;
constexpr double heronVentedBoxCornerHz = 34.0;

// Crane: large three-way, 10-inch woofer, 4-inch midrange.
constexpr double craneLowCrossoverHz = 350.0;
constexpr double craneHighCrossoverHz = 2400.0;
constexpr double craneVentedBoxCornerHz = 27.0;

/** The speaker's filters are taken through the bilinear transform, prewarped at their corner:
    the phase then closes on a multiple of pi at Nyquist, the spectrum of the correction is smooth
    all round the circle, and its impulse response decays instead of ringing out like a sinc.
    Below 20 kHz the warped frequency axis stays within a few per cent of the analogue one. */
double warpedRatio (double frequencyHz, double cornerHz)
{
    return std::tan (pi * frequencyHz / sampleRate) / std::tan (pi * cornerHz / sampleRate);
}

/** Phase of the denominator s^2 + s w0 / Q + w0^2 at s = j w: runs from 0 to pi. */
double secondOrderDenominatorPhase (double cornerHz, double q, double frequencyHz)
{
    if (frequencyHz >= sampleRate / 2.0)
        return pi;

    const double x = warpedRatio (frequencyHz, cornerHz);
    return std::atan2 (x / q, 1.0 - x * x);
}
} // namespace

const std::vector<SpeakerPhaseModel>& speakerPhaseModels()
{
    static const std::vector<SpeakerPhaseModel> models{
        { "WRN", wrenVentedBoxCornerHz, { wrenCrossoverHz } },
        { "FNC", finchVentedBoxCornerHz, { finchCrossoverHz } },
        { "HRN", heronVentedBoxCornerHz, { heronLowCrossoverHz, heronHighCrossoverHz } },
        { "CRN", craneVentedBoxCornerHz, { craneLowCrossoverHz, craneHighCrossoverHz } },
    };
    return models;
}

double crossoverPhase (double crossoverHz, double frequencyHz)
{
    // LP + HP = (1 - sqrt2 s + s^2) / (1 + sqrt2 s + s^2): the numerator's phase mirrors the
    // denominator's.
    return -2.0 * secondOrderDenominatorPhase (crossoverHz, linkwitzRileySectionQ, frequencyHz);
}

double ventedBoxPhase (double cornerHz, double frequencyHz)
{
    // Each section s^2 / (s^2 + s w0 / Q + w0^2) contributes pi from its numerator.
    return 2.0 * pi - secondOrderDenominatorPhase (cornerHz, ventedBoxLowQ, frequencyHz)
           - secondOrderDenominatorPhase (cornerHz, ventedBoxHighQ, frequencyHz);
}

double phaseToCorrect (const SpeakerPhaseModel& speaker, BassModel bass, double frequencyHz)
{
    double phase = 0.0;
    for (const double crossoverHz : speaker.crossoverFrequenciesHz)
        phase += crossoverPhase (crossoverHz, frequencyHz);
    if (bass == BassModel::linear)
        phase += ventedBoxPhase (speaker.ventedBoxCornerHz, frequencyHz);
    return phase;
}
} // namespace irgen
