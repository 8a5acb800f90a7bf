#include "engine/Ipp_dft.h"

#include <fftw3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

struct IppsDFTSpec_R_32f
{
    int length;
    float inverse_scale;
    fftwf_plan forward_plan;
    fftwf_plan inverse_plan;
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
        {
            fftwf_destroy_plan (entry.second.forward);
            fftwf_destroy_plan (entry.second.inverse);
        }
    }

    struct Plans
    {
        fftwf_plan forward;
        fftwf_plan inverse;
    };

    Plans get (int length)
    {
        const std::lock_guard<std::mutex> guard (lock);

        if (auto found = plans.find (length); found != plans.end())
            return found->second;

        // Planning with FFTW_ESTIMATE never touches the arrays' contents and is fast and
        // repeatable, which matters because it runs while a host may wait for the plug-in.
        auto* time = fftwf_alloc_real (static_cast<std::size_t> (length));
        auto* bins = fftwf_alloc_complex (num_bins (length));
        const Plans made{ fftwf_plan_dft_r2c_1d (length, time, bins, FFTW_ESTIMATE),
                          fftwf_plan_dft_c2r_1d (length, bins, time, FFTW_ESTIMATE) };
        fftwf_free (bins);
        fftwf_free (time);

        plans.emplace (length, made);
        return made;
    }

private:
    std::mutex lock;
    std::map<int, Plans> plans;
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

    const auto plans = plan_cache().get (length);
    spec->length = length;
    spec->inverse_scale = 1.0f / static_cast<float> (length);
    spec->forward_plan = plans.forward;
    spec->inverse_plan = plans.inverse;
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
    std::copy_n (source, spec->length, scratch.time);
    fftwf_execute_dft_r2c (spec->forward_plan, scratch.time, scratch.bins);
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

// ThreadSanitizer instruments the load-time resolver that GCC generates for the clones (no
// attribute keeps it out), and the resolver runs before the sanitizer's runtime is up: such a
// build takes the default variant, which gives the same results.
#if defined(__GNUC__) && defined(__x86_64__) && ! defined(__SANITIZE_THREAD__)
    // One build for every x86-64 CPU, with an AVX2 variant picked at load time where the CPU
    // has it. Neither variant may fuse the multiply and the add, so both give identical results.
    #define KESTRIX_VECTOR_CLONES __attribute__ ((target_clones ("avx2", "default")))
#else
    #define KESTRIX_VECTOR_CLONES
#endif

KESTRIX_VECTOR_CLONES
IppStatus ippsAddProduct_32fc (const Ipp32fc* source1,
                               const Ipp32fc* source2,
                               Ipp32fc* destination,
                               int length)
{
    if (length <= 0)
        return ippStsSizeErr;

    if (source1 == nullptr || source2 == nullptr || destination == nullptr)
        return ippStsNullPtrErr;

    // Interleaved float views keep the loop simple enough for the vectoriser.
    const float* __restrict a = &source1->re;
    const float* __restrict b = &source2->re;
    float* __restrict acc = &destination->re;

    for (int k = 0; k < 2 * length; k += 2)
    {
        const float re = a[k] * b[k] - a[k + 1] * b[k + 1];
        const float im = a[k] * b[k + 1] + a[k + 1] * b[k];
        acc[k] += re;
        acc[k + 1] += im;
    }

    return ippStsNoErr;
}
