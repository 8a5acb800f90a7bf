#pragma once

#include "processor/ModelEnumerations.h"

#include <string>
#include <vector>

namespace test_support
{
/** The plug-in's fixed output level of -9 dB, written out so that a changed level is caught. */
constexpr float outputGain = 0.3548134f;

/** What the plug-in makes of `x` with processing on: its direct convolution with `h` (in double
    precision) at the output level. */
std::vector<double> correctedOutput (const std::vector<float>& x, const std::vector<float>& h);

/** The resource name of the embedded impulse response of a model combination. */
std::string irName (SpeakerModel speaker, BassModel bass, PhaseModel phase);

/** An embedded impulse-response WAV decoded from its bytes (44-byte header, 32-bit signed
    little-endian samples scaled by 2^-31), independently of any WAV reader. */
std::vector<float> decodeEmbeddedWav (const char* data, int size);

/** The embedded impulse response decoded from its bytes and resampled to `rate`. */
std::vector<float> resampledIr (const std::string& name, double rate);
} // namespace test_support
