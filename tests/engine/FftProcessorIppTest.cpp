/*
 * Checks Fft_processor_ipp against double-precision reference transforms computed here by direct
 * summation. As the tests expect it, forward transforms only the first N/2 samples, zero-padded to
 * N, into a spectrum of N/2 + 2 elements whose last element is a spare that is neither written nor
 * read. inverse returns N samples divided by N in the processor's own time buffer. Parameterized
 * cases run odd and even lengths from 2 to 8192. Further cases cover copies, multiply_accumulate
 * ranges, construction on several threads at once and transforms that do not allocate.
 */
#include "TestSignals.h"

#include "engine/Fft_processor_ipp.h"

#include <AllocationCounter.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <thread>

namespace
{
using kestrix::Fft_processor_ipp;
using Spectrum = std::vector<std::complex<float>>;

// 2π computed as 8 · atan(1).
const double two_pi = 8.0 * std::atan (1.0);

/** Bins 0 ... N/2 of the unscaled DFT of the first N/2 samples of `x`, zero-padded to N. */
std::vector<std::complex<double>> reference_dft (const std::vector<float>& x, std::size_t n)
{
    std::vector<std::complex<double>> bins (n / 2 + 1);

    // Reducing k * t mod n keeps the phase argument below 2π, so it stays accurate for large n.
    // For n = 8, k = 3, t = 3 the index is 9 % 8 = 1.
    for (std::size_t k = 0; k < bins.size(); ++k)
        for (std::size_t t = 0; t < n / 2; ++t)
            bins[k] +=
                static_cast<double> (x[t])
                * std::polar (1.0,
                              -two_pi * static_cast<double> (k * t % n) / static_cast<double> (n));

    return bins;
}

/** The real signal of length N whose half spectrum is `bins` (bins 0 ... N/2), divided by N;
    the imaginary parts of bin 0 and of bin N/2 for even N are ignored. */
std::vector<double> reference_inverse (const Spectrum& bins, std::size_t n)
{
    std::vector<double> x (n, 0.0);

    for (std::size_t t = 0; t < n; ++t)
    {
        for (std::size_t k = 0; k <= n / 2 && k < bins.size(); ++k)
        {
            const std::complex<double> value (bins[k].real(), bins[k].imag());
            const double angle = two_pi * static_cast<double> (k * t % n) / static_cast<double> (n);
            // Bin 0, and bin N/2 when N is even, stand for themselves and count once; each other
            // bin also stands for its mirror and counts twice. For n = 7, k runs 0 to 3 and only
            // bin 0 counts once.
            const bool self_conjugate = k == 0 || 2 * k == n;
            x[t] += self_conjugate ? value.real() * std::cos (angle)
                                   : 2.0 * (value * std::polar (1.0, angle)).real();
        }

        x[t] /= static_cast<double> (n);
    }

    return x;
}

Spectrum random_spectrum (std::size_t size, unsigned seed)
{
    // Twice as many random values as bins, taken in pairs as the real and imaginary parts.
    const auto values = test_support::randomSignal (2 * size, seed);
    Spectrum spectrum (size);

    for (std::size_t k = 0; k < size; ++k)
        spectrum[k] = { values[2 * k], values[2 * k + 1] };

    return spectrum;
}

double spectrum_peak (const std::vector<std::complex<double>>& bins)
{
    double peak = 0.0;

    for (const auto& bin : bins)
        peak = std::max (peak, std::abs (bin));

    return peak;
}

constexpr double tolerance = 1.0e-5;

class Fft_lengths : public ::testing::TestWithParam<std::size_t>
{
};

TEST_P (Fft_lengths, ForwardMatchesDftOfTheZeroPaddedFirstHalf)
{
    const auto n = GetParam();
    Fft_processor_ipp fft (n);
    const auto x = test_support::randomSignal (n, 11);

    const auto& spectrum = fft.forward (x);
    const auto expected = reference_dft (x, n);

    // For n = 7 the spectrum has 7 / 2 + 2 = 5 elements, the last being the spare.
    ASSERT_EQ (spectrum.size(), n / 2 + 2);
    // Bin magnitudes grow with n, so the tolerance scales with the largest reference bin, but
    // never below 1.
    const double scale = std::max (1.0, spectrum_peak (expected));

    for (std::size_t k = 0; k < expected.size(); ++k)
    {
        EXPECT_NEAR (spectrum[k].real(), expected[k].real(), tolerance * scale) << "bin " << k;
        EXPECT_NEAR (spectrum[k].imag(), expected[k].imag(), tolerance * scale) << "bin " << k;
    }

    EXPECT_EQ (spectrum.back(), std::complex<float>{}) << "spare element written";

    // The time buffer keeps the zero-padded input the forward transform read.
    const auto& time = fft.get_time_buffer();
    for (std::size_t t = 0; t < n; ++t)
        EXPECT_EQ (time[t], t < n / 2 ? x[t] : 0.0f) << "sample " << t;
}

TEST_P (Fft_lengths, InverseMatchesInverseDftDividedByN)
{
    const auto n = GetParam();
    Fft_processor_ipp fft (n);
    const auto bins = random_spectrum (n / 2 + 1, 12);

    const auto& time = fft.inverse (bins);
    const auto expected = reference_inverse (bins, n);

    ASSERT_EQ (time.size(), n);
    for (std::size_t t = 0; t < n; ++t)
        EXPECT_NEAR (time[t], expected[t], tolerance) << "sample " << t;

    // inverse returns a reference to the processor's time buffer itself.
    EXPECT_EQ (&fft.get_time_buffer(), &time);
}

TEST_P (Fft_lengths, InverseUndoesForward)
{
    const auto n = GetParam();
    Fft_processor_ipp fft (n);
    const auto x = test_support::randomSignal (n, 13);

    // Held as a copy, so the input to inverse does not live inside the processor.
    const Spectrum spectrum = fft.forward (x);
    const auto& time = fft.inverse (spectrum);

    for (std::size_t t = 0; t < n; ++t)
        EXPECT_NEAR (time[t], t < n / 2 ? x[t] : 0.0f, tolerance) << "sample " << t;
}

// The stage transforms into its own buffers; the results must be those of the returning calls.
TEST_P (Fft_lengths, TransformsIntoCallerBuffersMatchTheReturningOnes)
{
    const auto n = GetParam();
    Fft_processor_ipp fft (n);
    const auto x = test_support::randomSignal (n, 14);
    // A marked spare shows that forward_into leaves the caller's last element alone.
    const std::complex<float> spare (7.0f, -3.0f);

    Spectrum into (n / 2 + 2);
    into.back() = spare;
    fft.forward_into (x, into);
    Spectrum expected_spectrum = fft.forward (x);
    // The returning forward's spare is set to the same mark, so only the transformed bins are
    // compared.
    expected_spectrum.back() = spare;
    EXPECT_EQ (into, expected_spectrum);

    // Filled with ones, so any sample inverse_into left unwritten would differ.
    std::vector<float> time (n, 1.0f);
    fft.inverse_into (into, time);
    EXPECT_EQ (time, fft.inverse (into));
}

TEST_P (Fft_lengths, MissingBinsOfAShortSpectrumReadAsZero)
{
    const auto n = GetParam();
    Fft_processor_ipp fft (n);
    // For n = 64 that is 33 / 2 + 1 = 17 bins. Padding with zeros to 34 must give the same signal,
    // so bins past the end of a short input read as zero.
    const auto short_bins = random_spectrum ((n / 2 + 1) / 2 + 1, 14);
    auto padded = short_bins;
    padded.resize (n / 2 + 2);

    const std::vector<float> from_short = fft.inverse (short_bins);
    const std::vector<float> from_padded = fft.inverse (padded);

    EXPECT_EQ (from_short, from_padded);
}

INSTANTIATE_TEST_SUITE_P (Lengths,
                          Fft_lengths,
                          ::testing::Values (2, 3, 6, 7, 8, 30, 64, 100, 441, 1024, 2048, 8192));

TEST (Fft_processor_ipp, OddLengthCopiesFloorHalfAndHasSpareElement)
{
    // Only floor(7 / 2) = 3 samples are transformed, so bin 0 is 1 + 2 + 3 = 6.
    constexpr std::size_t n = 7;
    Fft_processor_ipp fft (n);
    const std::vector<float> x{ 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f };

    const auto& spectrum = fft.forward (x);

    EXPECT_EQ (spectrum.size(), 5u);
    const std::vector<float> padded{ 1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    EXPECT_EQ (fft.get_time_buffer(), padded);
    EXPECT_NEAR (spectrum[0].real(), 6.0f, tolerance);
}

TEST (Fft_processor_ipp, LongerInputGivesTheSpectrumOfItsFirstHalf)
{
    constexpr std::size_t n = 64;
    // 192 samples, of which only the first 32 reach the transform.
    const auto x = test_support::randomSignal (3 * n, 21);
    const std::vector<float> first_half (x.begin(), x.begin() + n / 2);

    Fft_processor_ipp fft (n);
    const Spectrum from_long = fft.forward (x);
    const Spectrum from_half = fft.forward (first_half);

    EXPECT_EQ (from_long, from_half);
}

TEST (Fft_processor_ipp, SpareElementIsNeitherWrittenNorRead)
{
    constexpr std::size_t n = 32;
    Fft_processor_ipp fft (n);
    auto bins = random_spectrum (n / 2 + 2, 22);

    // The two spectra differ only in the spare element, so equal outputs show inverse ignores it.
    bins.back() = 0.0f;
    const std::vector<float> without_spare = fft.inverse (bins);
    bins.back() = { 123.0f, -45.0f };
    const std::vector<float> with_spare = fft.inverse (bins);

    EXPECT_EQ (with_spare, without_spare);

    // The spare value handed to the last inverse is still there after forward, so forward does not
    // write that element.
    const auto& spectrum = fft.forward (test_support::randomSignal (n, 23));
    EXPECT_EQ (spectrum.back(), std::complex<float> (123.0f, -45.0f));
}

TEST (Fft_processor_ipp, CopiesTransformAlikeAndIndependently)
{
    constexpr std::size_t n = 96;
    Fft_processor_ipp original (n);
    original.forward (test_support::randomSignal (n, 31));

    // The copy must start with the same time buffer and transform alike. After that, its inverse
    // must change neither the original's time buffer nor the original's later results.
    Fft_processor_ipp copy (original);
    EXPECT_EQ (copy.get_time_buffer(), original.get_time_buffer());

    const auto x = test_support::randomSignal (n, 32);
    const Spectrum from_original = original.forward (x);
    const Spectrum from_copy = copy.forward (x);
    EXPECT_EQ (from_copy, from_original);

    const std::vector<float> original_time = original.get_time_buffer();
    copy.inverse (random_spectrum (n / 2 + 2, 33));
    EXPECT_EQ (original.get_time_buffer(), original_time);
    EXPECT_EQ (original.forward (x), from_original);
}

TEST (Fft_processor_ipp, MultiplyAccumulateTouchesOnlyItsRange)
{
    constexpr std::size_t size = 37;
    const auto a = random_spectrum (size, 41);
    const auto b = random_spectrum (size, 42);
    const auto start = random_spectrum (size, 43);

    struct Range
    {
        std::size_t first;
        std::size_t end;
    };

    // Half-open ranges [first, end): empty at the start, empty in the middle, part of the spectrum
    // and all of it.
    for (const auto range : { Range{ 0, 0 }, Range{ 5, 5 }, Range{ 3, 20 }, Range{ 0, size } })
    {
        auto acc = start;
        Fft_processor_ipp::multiply_accumulate (acc, a, b, range.first, range.end);

        for (std::size_t k = 0; k < size; ++k)
        {
            if (k < range.first || k >= range.end)
            {
                EXPECT_EQ (acc[k], start[k]) << "bin " << k << " outside the range changed";
                continue;
            }

            // The expected sum is formed in double.
            const auto product = std::complex<double> (a[k]) * std::complex<double> (b[k]);
            const auto expected = std::complex<double> (start[k]) + product;
            EXPECT_NEAR (acc[k].real(), expected.real(), 1.0e-6) << "bin " << k;
            EXPECT_NEAR (acc[k].imag(), expected.imag(), 1.0e-6) << "bin " << k;
        }
    }
}

// Plug-in instances prepare on their own host threads, so processors are built concurrently.
TEST (Fft_processor_ipp, ProcessorsBuiltOnSeveralThreadsAtOnceTransformCorrectly)
{
    // Each thread adds its index to every length, so no two threads build the same size; thread 3
    // builds 9, 13, and so on up to 2053.
    constexpr int num_threads = 8;
    const std::vector<std::size_t> lengths{ 6, 10, 18, 34, 66, 130, 258, 514, 1030, 2050 };
    std::vector<int> failures (num_threads, 0);
    std::vector<std::thread> threads;

    for (int t = 0; t < num_threads; ++t)
        threads.emplace_back (
            [&, t]
            {
                for (const auto n : lengths)
                {
                    Fft_processor_ipp fft (n + static_cast<std::size_t> (t));
                    const auto x = test_support::randomSignal (fft.get_size(), 60);
                    const Spectrum spectrum = fft.forward (x);
                    const auto& time = fft.inverse (spectrum);

                    for (std::size_t i = 0; i < time.size(); ++i)
                        if (std::abs (time[i] - (i < time.size() / 2 ? x[i] : 0.0f)) > tolerance)
                            ++failures[static_cast<std::size_t> (t)];
                }
            });

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (failures, std::vector<int> (num_threads, 0));
}

TEST (Fft_processor_ipp, TransformsAndHelpersDoNotAllocate)
{
    // Inputs and spectra are allocated before the counter starts; only the calls below are
    // counted.
    constexpr std::size_t n = 1000;
    Fft_processor_ipp fft (n);
    const auto x = test_support::randomSignal (n, 51);
    auto acc = random_spectrum (n / 2 + 2, 52);
    const auto h = random_spectrum (n / 2 + 2, 53);

    test_support::AllocationCounter counter;
    const auto& spectrum = fft.forward (x);
    // The full range includes the spare element, n / 2 + 2 = 502 elements for n = 1000.
    Fft_processor_ipp::multiply_accumulate (acc, spectrum, h, 0, acc.size());
    fft.inverse (acc);
    Fft_processor_ipp::clear_spectrum (acc);
    EXPECT_EQ (counter.count(), 0u);
}
} // namespace
