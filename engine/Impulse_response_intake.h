#pragma once

namespace kestrix
{
// The intake itself is `Convolution_engine::load_impulse_response`, which resamples an impulse
// response, plans its partitions and builds the engine's chains from it.

/** Fade factor at `position` (0 ... 1) of the impulse response; 1 everywhere for skew 1. */
float taper_factor (float position, float skew);
} // namespace kestrix
