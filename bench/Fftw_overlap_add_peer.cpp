// The textbook uniformly partitioned overlap-add on FFTW: partitions of one host block, a
// frequency-domain delay line of input spectra, one forward and one inverse transform per call.

#include "bench/Bench_peer.h"
#include "engine/Ipp_dft.h"

#include <fftw3.h>

#include <complex>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace side_by_side
{
namespace
{
constexpr int stereo = 2;

using Spectrum = std::vector<std::complex<float>>;

/** Adds into `sum` the product of every partition p with the input spectrum of p blocks ago,
    which the delay line `history` holds at (newest + p) modulo the partition count. */
inline __attribute__ ((always_inline)) void
add_partition_products (const std::vector<Spectrum>& history,
                        std::size_t newest,
                        const std::vector<Spectrum>& partitions,
                        std::complex<float>* sum)
{
    const auto count = partitions.size();
    const auto bins = partitions.front().size();

    // The complex products written out, so that the compiler vectorises them without the
    // library's infinity and NaN recovery.
    auto* accumulated = reinterpret_cast<float*> (sum);

    for (std::size_t p = 0; p < count; ++p)
    {
        const auto* x = reinterpret_cast<const float*> (history[(newest + p) % count].data());
        const auto* h = reinterpret_cast<const float*> (partitions[p].data());

        for (std::size_t k = 0; k < 2 * bins; k += 2)
        {
            accumulated[k] += x[k] * h[k] - x[k + 1] * h[k + 1];
            accumulated[k + 1] += x[k] * h[k + 1] + x[k + 1] * h[k];
        }
    }
}

using Add_partition_products = void (*) (const std::vector<Spectrum>& history,
                                         std::size_t newest,
                                         const std::vector<Spectrum>& partitions,
                                         std::complex<float>* sum);

void add_partition_products_generic (const std::vector<Spectrum>& history,
                                     std::size_t newest,
                                     const std::vector<Spectrum>& partitions,
                                     std::complex<float>* sum)
{
    add_partition_products (history, newest, partitions, sum);
}

#if defined(__GNUC__) && defined(__x86_64__)
__attribute__ ((target ("avx2,fma"))) void
add_partition_products_avx2_fma (const std::vector<Spectrum>& history,
                                 std::size_t newest,
                                 const std::vector<Spectrum>& partitions,
                                 std::complex<float>* sum)
{
    add_partition_products (history, newest, partitions, sum);
}

// The same choice, by the same check, as our FFT layer makes for its kernels, so that on a
// machine where ours runs AVX2 and FMA code the textbook loop is compiled for them too.
Add_partition_products choose_add_partition_products()
{
    if (kestrix::runs_avx2_fma_kernels())
        return add_partition_products_avx2_fma;

    return add_partition_products_generic;
}
#else
Add_partition_products choose_add_partition_products() { return add_partition_products_generic; }
#endif

const Add_partition_products add_partition_products_kernel = choose_add_partition_products();

class Fftw_overlap_add_peer : public Peer
{
public:
    explicit Fftw_overlap_add_peer (const Setup& setup)
        : block ((std::size_t) setup.cell.block)
        , fft_size (2 * block)
        , bins (block + 1)
        , time (fftwf_alloc_real (fft_size))
        , frequency (fftwf_alloc_complex (bins))
    {
        forward = fftwf_plan_dft_r2c_1d ((int) fft_size, time, frequency, FFTW_MEASURE);
        inverse = fftwf_plan_dft_c2r_1d ((int) fft_size, frequency, time, FFTW_MEASURE);

        if (forward == nullptr || inverse == nullptr)
            throw std::runtime_error ("FFTW could not plan the overlap-add transforms");

        cut_partitions (*setup.resampled_ir);

        for (auto& channel : channels)
        {
            channel.history.assign (partitions.size(), Spectrum (bins));
            channel.overlap.assign (block, 0.0f);
        }
    }

    ~Fftw_overlap_add_peer() override
    {
        fftwf_destroy_plan (forward);
        fftwf_destroy_plan (inverse);
        fftwf_free (time);
        fftwf_free (frequency);
    }

    void process (juce::AudioBuffer<float>& buffer) override
    {
        for (int c = 0; c < stereo; ++c)
            process_channel (channels[(std::size_t) c], buffer.getWritePointer (c));

        newest = newest == 0 ? partitions.size() - 1 : newest - 1;
    }

private:
    struct Channel
    {
        std::vector<Spectrum> history; // input spectra, newest at index `newest`
        std::vector<float> overlap;
    };

    void cut_partitions (const juce::AudioBuffer<float>& ir)
    {
        const auto length = (std::size_t) ir.getNumSamples();
        // FFTW's inverse is unnormalised; the filter spectra carry the 1 / n.
        const auto scale = 1.0f / (float) fft_size;

        for (std::size_t start = 0; start < length; start += block)
        {
            std::fill (time, time + fft_size, 0.0f);

            for (std::size_t i = 0; i < block && start + i < length; ++i)
                time[i] = ir.getSample (0, (int) (start + i)) * scale;

            fftwf_execute (forward);
            const auto* bins_begin = reinterpret_cast<const std::complex<float>*> (frequency);
            partitions.emplace_back (bins_begin, bins_begin + bins);
        }
    }

    void process_channel (Channel& channel, float* samples)
    {
        std::copy (samples, samples + block, time);
        std::fill (time + block, time + fft_size, 0.0f);
        fftwf_execute (forward);

        auto* sum = reinterpret_cast<std::complex<float>*> (frequency);
        std::copy (sum, sum + bins, channel.history[newest].begin());
        std::fill (sum, sum + bins, std::complex<float>());
        add_partition_products_kernel (channel.history, newest, partitions, sum);
        fftwf_execute (inverse);

        for (std::size_t i = 0; i < block; ++i)
        {
            samples[i] = time[i] + channel.overlap[i];
            channel.overlap[i] = time[block + i];
        }
    }

    std::size_t block, fft_size, bins;
    float* time;
    fftwf_complex* frequency;
    fftwf_plan forward = nullptr;
    fftwf_plan inverse = nullptr;
    std::vector<Spectrum> partitions;
    Channel channels[stereo];
    std::size_t newest = 0;
};
} // namespace

std::unique_ptr<Peer> make_fftw_overlap_add_peer (const Setup& setup)
{
    return std::make_unique<Fftw_overlap_add_peer> (setup);
}
} // namespace side_by_side
