#pragma once

#include "bench/Bench_peer.h"

namespace side_by_side
{
/** Runs a two-channel test signal through `peer` in host blocks and returns the largest error
    of either channel against the direct convolution with `ir` in double precision (times the
    peer's output gain), relative to the reference's peak. */
double verification_error (Peer& peer, const juce::AudioBuffer<float>& ir, int block);

/** Largest relative error a float convolver of tens of thousands of taps may show; a missing,
    misplaced or doubled partition gives errors of the order of the signal. */
constexpr double verification_tolerance = 1.0e-5;
} // namespace side_by_side
