/*
 * Checks a peer against double-precision direct convolution: it feeds a sparse stereo test signal
 * through the peer in host-sized calls and compares each output channel with the directly
 * convolved input, scaled by the peer's output gain.
 */
#include "bench/Direct_reference.h"

#include "tests/support/ConvolutionReference.h"
#include "tests/support/ProcessInCalls.h"
#include "tests/support/TestSignals.h"

#include <algorithm>
#include <vector>

namespace side_by_side
{
namespace
{
constexpr int stereo = 2;
constexpr int trailing_blocks = 8;
constexpr unsigned first_seed = 11;
} // namespace

double verification_error (Peer& peer, const juce::AudioBuffer<float>& ir, int block)
{
    const auto taps = ir.getNumSamples();
    // Enough blocks to cover the response, rounded up, plus eight more; 30000 taps at block 256
    // give 118 + 8 = 126 blocks, an input of 32256 samples.
    const auto blocks = (taps + block - 1) / block + trailing_blocks;
    const auto input =
        test_support::sparseTestSignals (stereo, (std::size_t) (blocks * block), first_seed);
    const auto output = test_support::processInCalls (input,
                                                      { block },
                                                      [&peer] (juce::AudioBuffer<float>& buffer)
                                                      { peer.process (buffer); });
    // Only channel 0 of the response is the filter, and both input channels are checked against
    // it.
    const auto h = test_support::channelSamples (ir, 0);
    double worst = 0.0;

    for (int c = 0; c < stereo; ++c)
    {
        auto expected =
            test_support::directConvolution (test_support::channelSamples (input, c), h);

        // Peers that scale their output are judged against a reference scaled the same way, so a
        // gain alone never counts as error.
        for (auto& sample : expected)
            sample *= (double) peer.output_gain();

        worst = std::max (
            worst,
            test_support::relativeError (test_support::channelSamples (output, c), expected));
    }

    return worst;
}
} // namespace side_by_side
