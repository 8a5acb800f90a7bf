// The VST 2.4 plug-in in a host that takes the channel counts the plug-in announces and never
// negotiates a speaker arrangement, as Ardour does.

#include "ConvolutionReference.h"
#include "Deliverable.h"
#include "EmbeddedImpulseResponses.h"
#include "TestSignals.h"

#include <gtest/gtest.h>
#include <pluginterfaces/vst2.x/aeffectx.h>

#include <dlfcn.h>

#include <vector>

namespace
{
using test_support::outputGain;

constexpr int hostVst2Version = 2400;

VstIntPtr answerAsAPlainHost (AEffect*, int opcode, int, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? hostVst2Version : 0;
}

/** Loads the VST 2.4 shared object with the C calling convention alone: no speaker arrangement,
    no JUCE on the host side. */
class BareVst2Host
{
public:
    explicit BareVst2Host (const char* path) : library (dlopen (path, RTLD_NOW | RTLD_LOCAL))
    {
        if (library == nullptr)
            return;

        using Entry = AEffect* (*) (audioMasterCallback);
        if (auto entry = reinterpret_cast<Entry> (dlsym (library, "VSTPluginMain")))
            effect = entry (answerAsAPlainHost);
    }

    ~BareVst2Host()
    {
        if (effect != nullptr)
            dispatch (effClose);

        // The library stays loaded: the plug-in's framework keeps process-wide objects that
        // may outlive an unload in a test process.
    }

    VstIntPtr dispatch (int opcode, int index = 0, VstIntPtr value = 0, float opt = 0.0f)
    {
        return effect->dispatcher (effect, opcode, index, value, nullptr, opt);
    }

    void* library;
    AEffect* effect = nullptr;

    BareVst2Host (const BareVst2Host&) = delete;
    BareVst2Host& operator= (const BareVst2Host&) = delete;
};

TEST (Vst2WithoutSpeakerArrangement, AnnouncesStereoAndCorrectsAStereoTrack)
{
    BareVst2Host host (host_test::vst2.path);
    ASSERT_NE (host.library, nullptr) << dlerror();
    ASSERT_NE (host.effect, nullptr);
    auto* effect = host.effect;

    // What the host wires the plug-in with.
    EXPECT_EQ (effect->numInputs, 2);
    EXPECT_EQ (effect->numOutputs, 2);

    // The correction rings on after its input ends: a host must not stop calling the plug-in
    // when the input falls silent.
    EXPECT_EQ (effect->flags & effFlagsNoSoundInStop, 0);

    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    host.dispatch (effOpen);
    host.dispatch (effSetSampleRate, 0, 0, static_cast<float> (rate));
    host.dispatch (effSetBlockSize, 0, blockSize);
    host.dispatch (effMainsChanged, 0, 1);

    const auto h = test_support::resampledIr ("WRN_Natural_Bass_Full_Range_wav", rate);
    const auto blocks = static_cast<int> (h.size()) / blockSize + 4;
    const auto length = static_cast<std::size_t> (blocks * blockSize);
    const auto left = test_support::sparseTestSignal (length, 5);
    const auto right = test_support::sparseTestSignal (length, 6);

    // One buffer per announced channel, as the host allocates them.
    const auto ins = static_cast<std::size_t> (std::max (effect->numInputs, 0));
    const auto outs = static_cast<std::size_t> (std::max (effect->numOutputs, 0));
    ASSERT_GE (ins, 2u);
    ASSERT_GE (outs, 2u);
    std::vector<std::vector<float>> inputs (ins, std::vector<float> (blockSize));
    std::vector<std::vector<float>> outputs (outs, std::vector<float> (blockSize));
    std::vector<float*> inputPointers, outputPointers;

    for (auto& channel : inputs)
        inputPointers.push_back (channel.data());

    for (auto& channel : outputs)
        outputPointers.push_back (channel.data());

    std::vector<float> outLeft, outRight;

    for (int b = 0; b < blocks; ++b)
    {
        const auto start = static_cast<std::size_t> (b * blockSize);
        std::copy_n (left.begin() + (long) start, blockSize, inputs[0].begin());
        std::copy_n (right.begin() + (long) start, blockSize, inputs[1].begin());
        effect->processReplacing (effect, inputPointers.data(), outputPointers.data(), blockSize);
        outLeft.insert (outLeft.end(), outputs[0].begin(), outputs[0].end());
        outRight.insert (outRight.end(), outputs[1].begin(), outputs[1].end());
    }

    host.dispatch (effMainsChanged, 0, 0);

    auto expectedLeft = test_support::directConvolution (left, h);
    auto expectedRight = test_support::directConvolution (right, h);

    for (auto* expected : { &expectedLeft, &expectedRight })
        for (auto& sample : *expected)
            sample *= outputGain;

    EXPECT_LT (test_support::relativeError (outLeft, expectedLeft), 1.0e-4);
    EXPECT_LT (test_support::relativeError (outRight, expectedRight), 1.0e-4);
}
} // namespace
