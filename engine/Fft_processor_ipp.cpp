/*
 * Wraps the IPP single-precision real DFT of one length N, keeping its plan, work buffer, time
 * buffer and CCS spectrum buffer together in one object. Construction plans the transform and
 * sizes every buffer. After that, `forward`, `inverse` and their `_into` variants only copy,
 * zero-pad and call the IPP transforms. The static helpers multiply-accumulate or clear spectra of
 * matching sizes element by element.
 */
#include "engine/Fft_processor_ipp.h"

#include <algorithm>
#include <cassert>

namespace kestrix
{
namespace
{
// The spectrum keeps one value beyond bin N/2, so that spectra can be combined element by
// element over their whole size.
std::size_t spectrum_size (std::size_t n) { return n / 2 + 2; }
} // namespace

// Every buffer gets its final size here, so no later transform has to resize one.
Fft_processor_ipp::Fft_processor_ipp (std::size_t n)
    : size (n), time_buffer (n, 0.0f), spectrum (spectrum_size (n))
{
    create_dft_spec();
}

// The copy takes the buffer contents but plans its own spec instead of sharing `other.dft_spec`,
// because each destructor frees its own spec.
Fft_processor_ipp::Fft_processor_ipp (const Fft_processor_ipp& other)
    : size (other.size), time_buffer (other.time_buffer), spectrum (other.spectrum)
{
    create_dft_spec();
}

Fft_processor_ipp::~Fft_processor_ipp() { ippsFree (dft_spec); }

void Fft_processor_ipp::create_dft_spec()
{
    const auto length = static_cast<int> (size);
    int spec_size = 0;
    int init_size = 0;
    int work_size = 0;
    // IPP reports three sizes: the spec, scratch needed only while planning, and the work buffer
    // every transform uses. IPP_FFT_DIV_INV_BY_N leaves the forward transform unscaled and makes
    // the inverse divide by N.
    ippsDFTGetSize_R_32f (length,
                          IPP_FFT_DIV_INV_BY_N,
                          ippAlgHintFast,
                          &spec_size,
                          &init_size,
                          &work_size);

    dft_spec = reinterpret_cast<IppsDFTSpec_R_32f*> (ippsMalloc_8u (spec_size));
    work_buffer.assign (static_cast<std::size_t> (work_size), 0);

    // This scratch is needed only during planning and is freed when the function returns.
    std::vector<Ipp8u> init_buffer (static_cast<std::size_t> (init_size), 0);
    ippsDFTInit_R_32f (length, IPP_FFT_DIV_INV_BY_N, ippAlgHintFast, dft_spec, init_buffer.data());
}

const std::vector<std::complex<float>>& Fft_processor_ipp::forward (const std::vector<float>& input)
{
    const auto half = size / 2;
    // Only the first N/2 samples are read and the rest are zeroed, so the product of two such
    // spectra inverts to a linear convolution without wrap-around.
    std::copy_n (input.begin(), half, time_buffer.begin());
    std::fill (time_buffer.begin() + static_cast<std::ptrdiff_t> (half), time_buffer.end(), 0.0f);

    // CCS output fills N/2 + 1 complex values, which is N + 2 floats, and leaves the last element
    // of `spectrum` unwritten.
    ippsDFTFwd_RToCCS_32f (time_buffer.data(),
                           reinterpret_cast<Ipp32f*> (spectrum.data()),
                           dft_spec,
                           work_buffer.data());
    return spectrum;
}

void Fft_processor_ipp::forward_into (const std::vector<float>& input,
                                      std::vector<std::complex<float>>& result)
{
    assert (result.size() == spectrum.size());
    const auto half = size / 2;
    std::copy_n (input.begin(), half, time_buffer.begin());
    std::fill (time_buffer.begin() + static_cast<std::ptrdiff_t> (half), time_buffer.end(), 0.0f);

    ippsDFTFwd_RToCCS_32f (time_buffer.data(),
                           reinterpret_cast<Ipp32f*> (result.data()),
                           dft_spec,
                           work_buffer.data());
}

void Fft_processor_ipp::inverse_into (const std::vector<std::complex<float>>& spectrum_in,
                                      std::vector<float>& result)
{
    assert (spectrum_in.size() == spectrum.size() && result.size() == size);
    ippsDFTInv_CCSToR_32f (reinterpret_cast<const Ipp32f*> (spectrum_in.data()),
                           result.data(),
                           dft_spec,
                           work_buffer.data());
}

const std::vector<float>&
Fft_processor_ipp::inverse (const std::vector<std::complex<float>>& spectrum_in)
{
    // With N = 8 the buffer holds 6 values. An input of 3 values copies bins 0 to 2 and zeroes the
    // other 3.
    const auto copied = std::min (spectrum_in.size(), spectrum.size());
    std::copy_n (spectrum_in.begin(), copied, spectrum.begin());
    std::fill (spectrum.begin() + static_cast<std::ptrdiff_t> (copied),
               spectrum.end(),
               std::complex<float>{});

    ippsDFTInv_CCSToR_32f (reinterpret_cast<const Ipp32f*> (spectrum.data()),
                           time_buffer.data(),
                           dft_spec,
                           work_buffer.data());
    return time_buffer;
}

void Fft_processor_ipp::multiply_accumulate (std::vector<std::complex<float>>& acc,
                                             const std::vector<std::complex<float>>& a,
                                             const std::vector<std::complex<float>>& b,
                                             std::size_t first,
                                             std::size_t end)
{
    // Offsetting all three pointers by `first` keeps them aligned bin for bin over `end - first`
    // values.
    ippsAddProduct_32fc (reinterpret_cast<const Ipp32fc*> (a.data() + first),
                         reinterpret_cast<const Ipp32fc*> (b.data() + first),
                         reinterpret_cast<Ipp32fc*> (acc.data() + first),
                         static_cast<int> (end - first));
}

void Fft_processor_ipp::clear_spectrum (std::vector<std::complex<float>>& s)
{
    // Clears the spare value as well as bins 0 to N/2.
    std::fill (s.begin(), s.end(), std::complex<float>{});
}
} // namespace kestrix
