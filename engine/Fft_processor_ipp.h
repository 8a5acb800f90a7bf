#pragma once

#include "engine/Ipp_dft.h"

#include <complex>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrix
{
/** Single-precision real DFT of any length N, with the time buffer and the CCS spectrum buffer
    it transforms between.

    The spectrum holds N/2 + 2 complex values: bins 0 ... N/2 and one spare value that the
    transforms neither write nor read, so spectra of one length can be multiplied and added
    element by element over their whole size. The forward transform is unscaled, the inverse
    divides by N.

    Threading: all allocation and planning happen in the constructors, which may run on several
    threads at once. `forward`, `inverse` and the static helpers allocate nothing and take no
    lock; one object is used by one thread at a time, distinct objects are independent.
*/
class Fft_processor_ipp
{
public:
    explicit Fft_processor_ipp (std::size_t size);
    Fft_processor_ipp (const Fft_processor_ipp& other);
    ~Fft_processor_ipp();

    Fft_processor_ipp& operator= (const Fft_processor_ipp&) = delete;

    /** Transforms the first N/2 samples of `input`, zero-padded to N. `input` must hold at
        least N/2 samples. The result stays valid until the next transform on this object. */
    const std::vector<std::complex<float>>& forward (const std::vector<float>& input);

    /** Transforms `spectrum_in` (at most N/2 + 2 values, missing bins read as zero) back to N
        samples divided by N. The result stays valid until the next transform on this object. */
    const std::vector<float>& inverse (const std::vector<std::complex<float>>& spectrum_in);

    /** `forward` with the spectrum written into `result`, which must hold N/2 + 2 values; the
        spare value is left as it was. Saves the copy of the spectrum that keeping it needs. */
    void forward_into (const std::vector<float>& input, std::vector<std::complex<float>>& result);

    /** `inverse` of a spectrum of exactly N/2 + 2 values with the N samples written into
        `result`, which must hold N samples. */
    void inverse_into (const std::vector<std::complex<float>>& spectrum_in,
                       std::vector<float>& result);

    /** The zero-padded input of the latest `forward` or the output of the latest `inverse`. */
    const std::vector<float>& get_time_buffer() const { return time_buffer; }

    std::size_t get_size() const { return size; }

    /** acc[k] += a[k] * b[k] for k in [first, end); first <= end <= the size of all three. */
    static void multiply_accumulate (std::vector<std::complex<float>>& acc,
                                     const std::vector<std::complex<float>>& a,
                                     const std::vector<std::complex<float>>& b,
                                     std::size_t first,
                                     std::size_t end);

    static void clear_spectrum (std::vector<std::complex<float>>& s);

    /** Names this transform implementation in the keys of the cost store. */
    static std::string implementation_tag() { return "i"; }

    static float output_scale() { return 1.0f; }

    static bool is_non_null (const void* p) { return p != nullptr; }

private:
    void create_dft_spec();

    std::size_t size;
    IppsDFTSpec_R_32f* dft_spec = nullptr;
    std::vector<std::uint8_t> work_buffer;
    std::vector<float> time_buffer;
    std::vector<std::complex<float>> spectrum;
};
} // namespace kestrix
