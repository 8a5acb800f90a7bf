// juce::dsp::Convolution as a user sets it up: zero latency, uniform or with a non-uniform head.

#include "bench/Bench_peer.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <stdexcept>

// The module's header compiled as Juce_dsp_on_fftw.cpp compiles it: it chooses JUCE's SIMD types
// by the instruction set, and both files must see the same ones.
#if PHASEWRIGHT_BENCH_JUCE_DSP_AVX2_FMA
    #pragma GCC push_options
    #pragma GCC target("avx2,fma")
#endif

#include <juce_dsp/juce_dsp.h>

#if PHASEWRIGHT_BENCH_JUCE_DSP_AVX2_FMA
    #pragma GCC pop_options
#endif

namespace side_by_side
{
namespace
{
constexpr int stereo = 2;

class Juce_peer : public Peer
{
public:
    Juce_peer (const Setup& setup, int head_size)
        : convolution (head_size > 0 ? std::make_unique<juce::dsp::Convolution> (
                           juce::dsp::Convolution::NonUniform{ head_size })
                                     : std::make_unique<juce::dsp::Convolution>())
        , head (head_size)
        , block (setup.cell.block)
    {
        auto ir = *setup.resampled_ir;
        // At the host rate JUCE neither resamples nor scales the response, so it convolves
        // exactly what the others do. prepare() runs the queued load on this thread.
        convolution->loadImpulseResponse (std::move (ir),
                                          setup.cell.rate,
                                          juce::dsp::Convolution::Stereo::no,
                                          juce::dsp::Convolution::Trim::no,
                                          juce::dsp::Convolution::Normalise::no);
        convolution->prepare ({ setup.cell.rate, (juce::uint32) setup.cell.block, stereo });

        if (convolution->getCurrentIRSize() != setup.resampled_ir->getNumSamples())
            throw std::runtime_error ("JUCE's convolution did not take the impulse response");
    }

    void process (juce::AudioBuffer<float>& buffer) override
    {
        juce::dsp::AudioBlock<float> audio (buffer);
        convolution->process (juce::dsp::ProcessContextReplacing<float> (audio));
    }

    // The tail runs one transform of head size every head / block calls.
    int schedule_period() const override { return head > block ? head / block : 1; }

private:
    std::unique_ptr<juce::dsp::Convolution> convolution;
    int head;
    int block;
};
} // namespace

std::unique_ptr<Peer> make_juce_peer (const Setup& setup, int head_size)
{
    return std::make_unique<Juce_peer> (setup, head_size);
}
} // namespace side_by_side
