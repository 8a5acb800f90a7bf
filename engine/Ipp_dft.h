#pragma once

/** The handful of Intel IPP signal-processing entry points that the engine uses, provided on
    top of FFTW (single precision) where IPP is not available.

    Only the real DFT of any length with its CCS spectrum layout, the aligned allocation of its
    spec and the complex multiply-accumulate are offered, with the types, flags and
    calling conventions that the engine's callers expect of IPP:

    - the CCS layout stores bins 0 ... floor(N/2) of a length-N real DFT as interleaved
      (real, imaginary) float pairs, 2 * (floor(N/2) + 1) floats in all;
    - the forward transform is unscaled; with IPP_FFT_DIV_INV_BY_N the inverse divides by N;
    - all planning and allocation happen in ippsDFTInit_R_32f and ippsMalloc_8u; the transforms
      and ippsAddProduct_32fc allocate nothing and take no lock, so they may run on an audio
      thread, each DFT spec and work buffer being used by one thread at a time;
    - ippsDFTInit_R_32f may be called from several threads at once.

    Status values follow IPP's convention (0 on success, negative on error); the engine does not
    examine them.
*/

#include <cstdint>

using Ipp8u = std::uint8_t;
using Ipp32f = float;

struct Ipp32fc
{
    Ipp32f re;
    Ipp32f im;
};

using IppStatus = int;

enum : IppStatus
{
    ippStsNoErr = 0,
    ippStsSizeErr = -6,
    ippStsNullPtrErr = -8,
    ippStsFftFlagErr = -16,
};

/** Only the fast algorithm is offered; FFTW's estimating planner stands behind it. Where the
    processor has AVX2 and FMA, an even length runs as a complex transform of half the length
    plus one vectorised pass, which is faster than the real transforms that planner picks; the
    two routes differ in the last bits only, and a machine always takes the same one. */
enum IppHintAlgorithm
{
    ippAlgHintFast = 1
};

/** Only the scaling the engine needs is offered: forward unscaled, inverse divided by N. */
enum
{
    IPP_FFT_DIV_INV_BY_N = 2
};

/** Opaque spec of a real DFT of one length; lives in a block from ippsMalloc_8u of
    the size that ippsDFTGetSize_R_32f reports, and is released with ippsFree. */
struct IppsDFTSpec_R_32f;

/** Sizes in bytes of the DFT spec, of the buffer that initialisation needs and of the
    work buffer that every transform needs. */
IppStatus ippsDFTGetSize_R_32f (int length,
                                int flag,
                                IppHintAlgorithm hint,
                                int* spec_size,
                                int* init_buffer_size,
                                int* work_buffer_size);

/** Prepares `spec` (a block of the reported size) for real DFTs of `length` samples. */
IppStatus ippsDFTInit_R_32f (
    int length, int flag, IppHintAlgorithm hint, IppsDFTSpec_R_32f* spec, Ipp8u* init_buffer);

/** Forward transform of `length` real samples to 2 * (length / 2 + 1) CCS floats. */
IppStatus ippsDFTFwd_RToCCS_32f (const Ipp32f* source,
                                 Ipp32f* destination,
                                 const IppsDFTSpec_R_32f* spec,
                                 Ipp8u* work_buffer);

/** Inverse transform of 2 * (length / 2 + 1) CCS floats to `length` real samples. The imaginary
    parts of bin 0 and, for even lengths, of bin length / 2 are taken as zero. */
IppStatus ippsDFTInv_CCSToR_32f (const Ipp32f* source,
                                 Ipp32f* destination,
                                 const IppsDFTSpec_R_32f* spec,
                                 Ipp8u* work_buffer);

/** 64-byte aligned allocation; nullptr when `length` is not positive or memory is exhausted. */
Ipp8u* ippsMalloc_8u (int length);

/** Releases a block from ippsMalloc_8u; nullptr is ignored. */
void ippsFree (void* block);

/** destination[k] += source1[k] * source2[k] (complex products) for k = 0 ... length - 1.
    Where the processor has AVX2 and FMA, four values go at once and each product's two terms
    are summed with one rounding (fused multiply-add); elsewhere plain single-precision
    operations run. The two differ in the last bits only, and a machine always runs the same
    one, so results repeat on one machine. */
IppStatus ippsAddProduct_32fc (const Ipp32fc* source1,
                               const Ipp32fc* source2,
                               Ipp32fc* destination,
                               int length);

namespace kestrix
{
/** Whether the two routes above that have vector kernels run those compiled for AVX2 and FMA on
    this processor: the one check behind both, and behind any code that is to be compiled as
    this layer runs (the benchmark's peers). */
bool runs_avx2_fma_kernels();
} // namespace kestrix
