/*
 * Computes a double-precision reference convolution and measures how far a float result, possibly
 * delayed, strays from it.
 */
#include "ConvolutionReference.h"

#include <algorithm>
#include <cmath>

namespace test_support
{
std::vector<double> directConvolution (const std::vector<float>& x, const std::vector<float>& h)
{
    std::vector<double> y (x.size(), 0.0);

    for (std::size_t n = 0; n < x.size(); ++n)
    {
        if (x[n] == 0.0f)
            continue;

        // Stops the taps at the end of y, whose length is that of x: with 5 input samples, n = 3
        // and 10 taps, only y[3] and y[4] get terms.
        const auto taps = std::min (h.size(), x.size() - n);

        for (std::size_t k = 0; k < taps; ++k)
            y[n + k] += static_cast<double> (x[n]) * static_cast<double> (h[k]);
    }

    return y;
}

double relativeError (const std::vector<float>& actual,
                      const std::vector<double>& expected,
                      std::size_t latency)
{
    double peak = 0.0;
    double worst = 0.0;

    for (std::size_t t = 0; t < std::max (actual.size(), expected.size()); ++t)
    {
        const double got = t < actual.size() ? static_cast<double> (actual[t]) : 0.0;
        // With latency 2, actual[5] is compared with expected[3], and the first two samples expect
        // 0.
        const double wanted =
            t >= latency && t - latency < expected.size() ? expected[t - latency] : 0.0;
        peak = std::max (peak, std::abs (wanted));
        worst = std::max (worst, std::abs (got - wanted));
    }

    // An all-zero expected has no peak to divide by, so the absolute error is returned.
    return peak > 0.0 ? worst / peak : worst;
}
} // namespace test_support
