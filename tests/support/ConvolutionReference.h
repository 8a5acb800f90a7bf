#pragma once

#include <cstddef>
#include <vector>

namespace test_support
{
/** y[t] = sum over k of h[k] * x[t - k] for t = 0 ... x.size() - 1, in double precision, by
    direct summation. Zero input samples are skipped, so sparse test signals against long
    impulse responses stay cheap. */
std::vector<double> directConvolution (const std::vector<float>& x, const std::vector<float>& h);

/** Largest absolute difference between `actual` and `expected` delayed by `latency` samples,
    relative to the largest magnitude of the delayed `expected`. The comparison runs over the
    longer of the two vectors; a sample missing from either side counts as zero. */
double relativeError (const std::vector<float>& actual,
                      const std::vector<double>& expected,
                      std::size_t latency = 0);
} // namespace test_support
