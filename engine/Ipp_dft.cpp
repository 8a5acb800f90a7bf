#include "engine/Ipp_dft.h"

#include <fftw3.h>

#if defined(__GNUC__) && defined(__x86_64__)
    #include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

bool kestrix::runs_avx2_fma_kernels()
{
#if defined(__GNUC__) && defined(__x86_64__)
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
#else
    return false;
#endif
}

struct IppsDFTSpec_R_32f
{
    int length;
    float inverse_scale;
    // Real transforms of the whole length; null where the half-length route below is taken.
    fftwf_plan forward_plan;
    fftwf_plan inverse_plan;

    // Even lengths on machines with the vector kernels: complex transforms of half the length,
    // and the factors e^(-2 pi i k / length) for k < length / 2. Null otherwise.
    fftwf_plan half_forward_plan;
    fftwf_plan half_inverse_plan;
    const Ipp32fc* twiddles;
};

namespace
{
// IPP hands out 64-byte aligned blocks; the transforms' scratch arrays use the same alignment,
// which is at least what FFTW's SIMD code asks for.
constexpr std::size_t alignment = 64;

std::size_t round_up (std::size_t bytes) { return (bytes + alignment - 1) / alignment * alignment; }

std::size_t num_bins (int length) { return static_cast<std::size_t> (length / 2 + 1); }

std::size_t real_bytes (int length)
{
    return round_up (sizeof (float) * static_cast<std::size_t> (length));
}

std::size_t spectrum_bytes (int length) { return sizeof (fftwf_complex) * num_bins (length); }

/** A real DFT of even length n can run as a complex DFT of length n / 2 over the even and odd
    samples taken as real and imaginary parts, plus one pass that separates (forward) or joins
    (inverse) their spectra. FFTW's estimating planner picks much slower real transforms than
    complex ones, so with vector kernels for that pass the detour is the faster way. */
struct Half_length_kernels
{
    using Split = void (*) (const Ipp32fc* z, Ipp32fc* x, const Ipp32fc* w, int half);
    using Merge = void (*) (const Ipp32fc* x, Ipp32fc* z, const Ipp32fc* w, int half, float scale);

    Split split = nullptr;
    Merge merge = nullptr;
};

/** Bins 0 ... half of the real DFT from the complex DFT z of the packed samples, w holding
    e^(-2 pi i k / n). Bin k is E + w^k O, where E = (z[k] + conj z[half - k]) / 2 and
    O = (z[k] - conj z[half - k]) / 2i are the spectra of the even and odd samples. */
inline __attribute__ ((always_inline)) void split_bins (const Ipp32fc* __restrict z,
                                                        Ipp32fc* __restrict x,
                                                        const Ipp32fc* __restrict w,
                                                        int half)
{
    x[0] = { z[0].re + z[0].im, 0.0f };
    x[half] = { z[0].re - z[0].im, 0.0f };

    for (int k = 1; k < half; ++k)
    {
        const auto a = z[k];
        const auto b = z[half - k];
        const float even_re = 0.5f * (a.re + b.re);
        const float even_im = 0.5f * (a.im - b.im);
        const float odd_re = 0.5f * (a.im + b.im);
        const float odd_im = 0.5f * (b.re - a.re);
        x[k] = { even_re + w[k].re * odd_re - w[k].im * odd_im,
                 even_im + w[k].re * odd_im + w[k].im * odd_re };
    }
}

/** The complex spectrum, times `scale`, whose inverse DFT of length half packs the even and odd
    samples of the real signal with bins x[0 ... half]: the inverse of split_bins. The imaginary
    parts of bins 0 and half are not read. */
inline __attribute__ ((always_inline)) void merge_bins (const Ipp32fc* __restrict x,
                                                        Ipp32fc* __restrict z,
                                                        const Ipp32fc* __restrict w,
                                                        int half,
                                                        float scale)
{
    z[0] = { scale * (x[0].re + x[half].re), scale * (x[0].re - x[half].re) };

    for (int k = 1; k < half; ++k)
    {
        const auto a = x[k];
        const auto b = x[half - k];
        const float sum_re = a.re + b.re;
        const float sum_im = a.im - b.im;
        const float difference_re = a.re - b.re;
        const float difference_im = a.im + b.im;
        const float odd_re = w[k].re * difference_re + w[k].im * difference_im;
        const float odd_im = w[k].re * difference_im - w[k].im * difference_re;
        z[k] = { scale * (sum_re - odd_im), scale * (sum_im + odd_re) };
    }
}

#if defined(__GNUC__) && defined(__x86_64__)
__attribute__ ((target ("avx2,fma"))) void
split_bins_avx2_fma (const Ipp32fc* z, Ipp32fc* x, const Ipp32fc* w, int half)
{
    split_bins (z, x, w, half);
}

__attribute__ ((target ("avx2,fma"))) void
merge_bins_avx2_fma (const Ipp32fc* x, Ipp32fc* z, const Ipp32fc* w, int half, float scale)
{
    merge_bins (x, z, w, half, scale);
}

// Without the wide vectors the extra pass costs what it saves, and FFTW's real transforms run.
Half_length_kernels choose_half_length_kernels()
{
    if (kestrix::runs_avx2_fma_kernels())
        return { split_bins_avx2_fma, merge_bins_avx2_fma };

    return {};
}
#else
Half_length_kernels choose_half_length_kernels() { return {}; }
#endif

const Half_length_kernels& half_length_kernels()
{
    static const Half_length_kernels kernels = choose_half_length_kernels();
    return kernels;
}

bool uses_half_length (int length)
{
    return length % 2 == 0 && half_length_kernels().split != nullptr;
}

std::vector<Ipp32fc> twiddles_for (int length)
{
    const double two_pi = 8.0 * std::atan (1.0);
    std::vector<Ipp32fc> twiddles (static_cast<std::size_t> (length / 2));

    for (std::size_t k = 0; k < twiddles.size(); ++k)
    {
        const double angle = -two_pi * static_cast<double> (k) / static_cast<double> (length);
        twiddles[k] = { static_cast<float> (std::cos (angle)),
                        static_cast<float> (std::sin (angle)) };
    }

    return twiddles;
}

/** Plans for one length, shared by every DFT spec of that length.

    FFTW's planner is not thread-safe and plans are immutable once made, so plans are made once
    per length under a lock and then executed lock-free on the callers' own arrays. They live
    until the module unloads.
*/
class Plan_cache
{
public:
    // Other code in the host's process (another plug-in, say) may plan with the same FFTW
    // library at the same moment; FFTW then serialises all planning itself.
    Plan_cache() { fftwf_make_planner_thread_safe(); }

    ~Plan_cache()
    {
        for (auto& entry : plans)
            for (auto* plan : { entry.second.forward,
                                entry.second.inverse,
                                entry.second.half_forward,
                                entry.second.half_inverse })
                if (plan != nullptr)
                    fftwf_destroy_plan (plan);
    }

    struct Plans
    {
        fftwf_plan forward = nullptr;
        fftwf_plan inverse = nullptr;
        fftwf_plan half_forward = nullptr;
        fftwf_plan half_inverse = nullptr;
        std::vector<Ipp32fc> twiddles;
    };

    const Plans& get (int length)
    {
        const std::lock_guard<std::mutex> guard (lock);

        if (auto found = plans.find (length); found != plans.end())
            return found->second;

        // Planning with FFTW_ESTIMATE never touches the arrays' contents and is fast and
        // repeatable, which matters because it runs while a host may wait for the plug-in.
        auto* time = fftwf_alloc_real (static_cast<std::size_t> (length));
        auto* bins = fftwf_alloc_complex (num_bins (length));
        Plans made;

        // A length takes one route only, so only that route's plans are made.
        if (uses_half_length (length))
        {
            auto* half_time = reinterpret_cast<fftwf_complex*> (time);
            const int half = length / 2;
            made.half_forward =
                fftwf_plan_dft_1d (half, half_time, bins, FFTW_FORWARD, FFTW_ESTIMATE);
            made.half_inverse =
                fftwf_plan_dft_1d (half, bins, half_time, FFTW_BACKWARD, FFTW_ESTIMATE);
            made.twiddles = twiddles_for (length);
        }
        else
        {
            made.forward = fftwf_plan_dft_r2c_1d (length, time, bins, FFTW_ESTIMATE);
            made.inverse = fftwf_plan_dft_c2r_1d (length, bins, time, FFTW_ESTIMATE);
        }

        fftwf_free (bins);
        fftwf_free (time);

        return plans.emplace (length, std::move (made)).first->second;
    }

private:
    std::mutex lock;
    std::map<int, Plans> plans; // nodes never move, so specs may point into them
};

Plan_cache& plan_cache()
{
    static Plan_cache cache;
    return cache;
}

/** The work buffer holds the time-domain and the frequency-domain scratch arrays, aligned
    inside it so that any byte buffer of the reported size will do. */
struct Scratch
{
    float* time;
    fftwf_complex* bins;
};

Scratch scratch_in (Ipp8u* work_buffer, int length)
{
    const auto address = reinterpret_cast<std::uintptr_t> (work_buffer);
    const auto aligned = (address + alignment - 1) / alignment * alignment;
    auto* time = reinterpret_cast<float*> (aligned);
    auto* bins = reinterpret_cast<fftwf_complex*> (aligned + real_bytes (length));
    return { time, bins };
}

/** Whether FFTW may run the plans on this array: they were made on arrays of its own
    alignment. */
bool runs_as_planned (float* array) { return fftwf_alignment_of (array) == 0; }

/** `source` itself when FFTW may read it as planned (out-of-place transforms leave their input
    alone), otherwise a copy in `scratch`. */
float* as_planned (const Ipp32f* source, float* scratch, int length)
{
    auto* samples = const_cast<float*> (source);

    if (runs_as_planned (samples))
        return samples;

    std::copy_n (source, length, scratch);
    return scratch;
}

bool is_supported (int length, int flag, IppHintAlgorithm hint)
{
    return length >= 1 && flag == IPP_FFT_DIV_INV_BY_N && hint == ippAlgHintFast;
}

IppStatus check (int length, int flag, IppHintAlgorithm hint)
{
    if (length < 1)
        return ippStsSizeErr;

    return is_supported (length, flag, hint) ? ippStsNoErr : ippStsFftFlagErr;
}
} // namespace

IppStatus ippsDFTGetSize_R_32f (int length,
                                int flag,
                                IppHintAlgorithm hint,
                                int* spec_size,
                                int* init_buffer_size,
                                int* work_buffer_size)
{
    if (spec_size == nullptr || init_buffer_size == nullptr || work_buffer_size == nullptr)
        return ippStsNullPtrErr;

    if (const auto status = check (length, flag, hint); status != ippStsNoErr)
        return status;

    *spec_size = static_cast<int> (sizeof (IppsDFTSpec_R_32f));
    *init_buffer_size = 0;
    *work_buffer_size =
        static_cast<int> (alignment + real_bytes (length) + spectrum_bytes (length));
    return ippStsNoErr;
}

IppStatus
ippsDFTInit_R_32f (int length, int flag, IppHintAlgorithm hint, IppsDFTSpec_R_32f* spec, Ipp8u*)
{
    if (spec == nullptr)
        return ippStsNullPtrErr;

    if (const auto status = check (length, flag, hint); status != ippStsNoErr)
        return status;

    const auto& plans = plan_cache().get (length);
    spec->length = length;
    spec->inverse_scale = 1.0f / static_cast<float> (length);
    spec->forward_plan = plans.forward;
    spec->inverse_plan = plans.inverse;
    spec->half_forward_plan = plans.half_forward;
    spec->half_inverse_plan = plans.half_inverse;
    spec->twiddles = plans.twiddles.empty() ? nullptr : plans.twiddles.data();
    return ippStsNoErr;
}

IppStatus ippsDFTFwd_RToCCS_32f (const Ipp32f* source,
                                 Ipp32f* destination,
                                 const IppsDFTSpec_R_32f* spec,
                                 Ipp8u* work_buffer)
{
    if (source == nullptr || destination == nullptr || spec == nullptr || work_buffer == nullptr)
        return ippStsNullPtrErr;

    const auto scratch = scratch_in (work_buffer, spec->length);
    auto* time = as_planned (source, scratch.time, spec->length);

    if (spec->half_forward_plan != nullptr)
    {
        const int half = spec->length / 2;
        fftwf_execute_dft (spec->half_forward_plan,
                           reinterpret_cast<fftwf_complex*> (time),
                           scratch.bins);
        half_length_kernels().split (reinterpret_cast<const Ipp32fc*> (scratch.bins),
                                     reinterpret_cast<Ipp32fc*> (destination),
                                     spec->twiddles,
                                     half);
        return ippStsNoErr;
    }

    fftwf_execute_dft_r2c (spec->forward_plan, time, scratch.bins);
    std::memcpy (destination, scratch.bins, spectrum_bytes (spec->length));
    return ippStsNoErr;
}

IppStatus ippsDFTInv_CCSToR_32f (const Ipp32f* source,
                                 Ipp32f* destination,
                                 const IppsDFTSpec_R_32f* spec,
                                 Ipp8u* work_buffer)
{
    if (source == nullptr || destination == nullptr || spec == nullptr || work_buffer == nullptr)
        return ippStsNullPtrErr;

    const int length = spec->length;
    const auto scratch = scratch_in (work_buffer, length);

    if (spec->half_inverse_plan != nullptr)
    {
        const int half = length / 2;
        half_length_kernels().merge (reinterpret_cast<const Ipp32fc*> (source),
                                     reinterpret_cast<Ipp32fc*> (scratch.bins),
                                     spec->twiddles,
                                     half,
                                     spec->inverse_scale);

        // The transform writes the caller's array directly when FFTW may run on it as planned.
        const bool direct = runs_as_planned (destination);
        auto* time = direct ? destination : scratch.time;
        fftwf_execute_dft (spec->half_inverse_plan,
                           scratch.bins,
                           reinterpret_cast<fftwf_complex*> (time));

        if (! direct)
            std::copy_n (scratch.time, length, destination);

        return ippStsNoErr;
    }

    // FFTW's complex-to-real transform overwrites its input, and the caller's spectrum must
    // survive, so the transform runs on a copy.
    std::memcpy (scratch.bins, source, spectrum_bytes (length));
    scratch.bins[0][1] = 0.0f;

    if (length % 2 == 0)
        scratch.bins[length / 2][1] = 0.0f;

    fftwf_execute_dft_c2r (spec->inverse_plan, scratch.bins, scratch.time);

    const float scale = spec->inverse_scale;
    for (int i = 0; i < length; ++i)
        destination[i] = scratch.time[i] * scale;

    return ippStsNoErr;
}

Ipp8u* ippsMalloc_8u (int length)
{
    if (length <= 0)
        return nullptr;

    return static_cast<Ipp8u*> (
        std::aligned_alloc (alignment, round_up (static_cast<std::size_t> (length))));
}

void ippsFree (void* block) { std::free (block); }

namespace
{
using Add_product_kernel = void (*) (const float* a, const float* b, float* acc, int length);

// Interleaved (re, im) pairs; plain IEEE single-precision products and sums.
void add_product_portable (const float* __restrict a,
                           const float* __restrict b,
                           float* __restrict acc,
                           int length)
{
    for (int k = 0; k < 2 * length; k += 2)
    {
        const float re = a[k] * b[k] - a[k + 1] * b[k + 1];
        const float im = a[k] * b[k + 1] + a[k + 1] * b[k];
        acc[k] += re;
        acc[k + 1] += im;
    }
}

#if defined(__GNUC__) && defined(__x86_64__)
// Four complex values per step: the real and imaginary parts of a are spread over both lanes
// of a pair, b's pairs are swapped, and one fused multiply with alternating subtract and add
// gives (ar br - ai bi, ar bi + ai br).
__attribute__ ((target ("avx2,fma"))) void
add_product_avx2_fma (const float* a, const float* b, float* acc, int length)
{
    constexpr int values_per_step = 4;
    constexpr int swap_pairs = 0xb1;
    int k = 0;

    for (; k + values_per_step <= length; k += values_per_step)
    {
        const auto va = _mm256_loadu_ps (a + 2 * k);
        const auto vb = _mm256_loadu_ps (b + 2 * k);
        const auto cross =
            _mm256_mul_ps (_mm256_movehdup_ps (va), _mm256_permute_ps (vb, swap_pairs));
        const auto product = _mm256_fmaddsub_ps (_mm256_moveldup_ps (va), vb, cross);
        _mm256_storeu_ps (acc + 2 * k, _mm256_add_ps (_mm256_loadu_ps (acc + 2 * k), product));
    }

    add_product_portable (a + 2 * k, b + 2 * k, acc + 2 * k, length - k);
}

// Chosen once when the module loads, from what the processor offers; a pointer rather than an
// ifunc, so that no resolver runs before the sanitizers' run-time is up.
Add_product_kernel choose_add_product_kernel()
{
    if (kestrix::runs_avx2_fma_kernels())
        return add_product_avx2_fma;

    return add_product_portable;
}
#else
Add_product_kernel choose_add_product_kernel() { return add_product_portable; }
#endif

const Add_product_kernel add_product_kernel = choose_add_product_kernel();
} // namespace

IppStatus ippsAddProduct_32fc (const Ipp32fc* source1,
                               const Ipp32fc* source2,
                               Ipp32fc* destination,
                               int length)
{
    if (length <= 0)
        return ippStsSizeErr;

    if (source1 == nullptr || source2 == nullptr || destination == nullptr)
        return ippStsNullPtrErr;

    add_product_kernel (&source1->re, &source2->re, &destination->re, length);
    return ippStsNoErr;
}
