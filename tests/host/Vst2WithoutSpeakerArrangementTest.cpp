// The VST 2.4 plug-in in a host that takes the channel counts the plug-in announces and never
// negotiates a speaker arrangement, as Ardour does, and that speaks to it through the plain C
// interface alone: the opcode numbers are those real hosts send, not those of the headers the
// plug-in is built with.

#include "ConvolutionReference.h"
#include "Deliverable.h"
#include "EmbeddedImpulseResponses.h"
#include "TestSignals.h"

#include <gtest/gtest.h>
#include <pluginterfaces/vst2.x/aeffectx.h>

#include <dlfcn.h>

#include <algorithm>
#include <vector>

namespace
{

constexpr int hostVst2Version = 2400;

// The numbers of the two requests as VST 2.4 hosts send them, written out so that a placeholder
// in the headers shows here.
constexpr int hostBypassRequest = 44;
constexpr int hostTailSizeRequest = 52;

constexpr double defaultRate = 48000.0;
constexpr int blockSize = 512;

VstIntPtr answerAsAPlainHost (AEffect*, int opcode, int, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? hostVst2Version : 0;
}

using Channels = std::vector<std::vector<float>>;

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
        if (effect == nullptr)
            return;

        if (running)
            dispatch (effMainsChanged, 0, 0);

        dispatch (effClose);

        // The library stays loaded: the plug-in's framework keeps process-wide objects that
        // may outlive an unload in a test process.
    }

    VstIntPtr dispatch (int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr)
    {
        return effect->dispatcher (effect, opcode, index, value, ptr, 0.0f);
    }

    /** Opens the effect and starts it at `rate` in blocks of blockSize, as a host's transport
        does. */
    void start (double rate)
    {
        dispatch (effOpen);
        effect->dispatcher (effect, effSetSampleRate, 0, 0, nullptr, static_cast<float> (rate));
        dispatch (effSetBlockSize, 0, blockSize);
        dispatch (effMainsChanged, 0, 1);
        running = true;
    }

    /** Runs the first two channels of `input` through the effect in calls of blockSize (the
        input a whole number of blocks long), on one buffer per announced channel as the host
        allocates them, and returns the first two output channels. */
    Channels processStereo (const Channels& input)
    {
        const auto ins = static_cast<std::size_t> (std::max (effect->numInputs, 2));
        const auto outs = static_cast<std::size_t> (std::max (effect->numOutputs, 2));
        Channels inputs (ins, std::vector<float> (blockSize));
        Channels outputs (outs, std::vector<float> (blockSize));
        std::vector<float*> inputPointers, outputPointers;

        for (auto& channel : inputs)
            inputPointers.push_back (channel.data());

        for (auto& channel : outputs)
            outputPointers.push_back (channel.data());

        Channels result (2);

        for (std::size_t start = 0; start < input[0].size(); start += blockSize)
        {
            for (std::size_t c = 0; c < 2; ++c)
                std::copy_n (input[c].begin() + (long) start, blockSize, inputs[c].begin());

            effect->processReplacing (effect,
                                      inputPointers.data(),
                                      outputPointers.data(),
                                      blockSize);

            for (std::size_t c = 0; c < 2; ++c)
                result[c].insert (result[c].end(), outputs[c].begin(), outputs[c].end());
        }

        return result;
    }

    void* library;
    AEffect* effect = nullptr;

    BareVst2Host (const BareVst2Host&) = delete;
    BareVst2Host& operator= (const BareVst2Host&) = delete;

private:
    bool running = false;
};

class Vst2WithoutSpeakerArrangement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (host.library, nullptr) << dlerror();
        ASSERT_NE (host.effect, nullptr);
    }

    /** The default impulse response at the host's rate. */
    static std::vector<float> defaultIr (double rate = defaultRate)
    {
        return test_support::resampledIr ("WRN_Natural_Bass_Full_Range_wav", rate);
    }

    /** Two different sparse test signals of `blocks` whole blocks. */
    static Channels stereoSignal (std::size_t blocks, unsigned seed)
    {
        const auto length = blocks * blockSize;
        return { test_support::sparseTestSignal (length, seed),
                 test_support::sparseTestSignal (length, seed + 1) };
    }

    /** Whether `output` is the corrected `input`: its convolution with `h` at the output level. */
    static void
    expectCorrected (const Channels& output, const Channels& input, const std::vector<float>& h)
    {
        for (std::size_t c = 0; c < 2; ++c)
            EXPECT_LT (test_support::relativeError (output[c],
                                                    test_support::correctedOutput (input[c], h)),
                       1.0e-4)
                << "channel " << c;
    }

    BareVst2Host host{ host_test::vst2.path };
};

TEST_F (Vst2WithoutSpeakerArrangement, AnnouncesStereoAndCorrectsAStereoTrack)
{
    // What the host wires the plug-in with.
    EXPECT_EQ (host.effect->numInputs, 2);
    EXPECT_EQ (host.effect->numOutputs, 2);

    // The correction rings on after its input ends: a host must not stop calling the plug-in
    // when the input falls silent.
    EXPECT_EQ (host.effect->flags & effFlagsNoSoundInStop, 0);

    host.start (defaultRate);
    const auto h = defaultIr();
    const auto input = stereoSignal (h.size() / blockSize + 4, 5);
    expectCorrected (host.processStereo (input), input, h);
}

// A host that is told the plug-in bypasses by itself sends its bypass request instead of
// bypassing: the input must then come out untouched, and the correction go on afterwards from
// where it stood, as if the bypassed blocks had never been played.
TEST_F (Vst2WithoutSpeakerArrangement, TheHostsBypassRequestPassesTheInputAndFreezesTheCorrection)
{
    char bypass[] = "bypass";
    EXPECT_EQ (host.dispatch (effCanDo, 0, 0, bypass), 1);

    host.start (defaultRate);
    const auto h = defaultIr();
    const auto before = stereoSignal (8, 11);
    const auto during = stereoSignal (6, 13);
    const auto after = stereoSignal (h.size() / blockSize + 4, 15);

    const auto correctedBefore = host.processStereo (before);
    host.dispatch (hostBypassRequest, 0, 1);
    const auto bypassed = host.processStereo (during);
    host.dispatch (hostBypassRequest, 0, 0);
    const auto correctedAfter = host.processStereo (after);

    for (std::size_t c = 0; c < 2; ++c)
        EXPECT_EQ (bypassed[c], during[c]) << "channel " << c;

    Channels played (2), output (2);

    for (std::size_t c = 0; c < 2; ++c)
    {
        played[c] = before[c];
        played[c].insert (played[c].end(), after[c].begin(), after[c].end());
        output[c] = correctedBefore[c];
        output[c].insert (output[c].end(), correctedAfter[c].begin(), correctedAfter[c].end());
    }

    expectCorrected (output, played, h);
}

// A host that renders or freezes a track keeps calling the plug-in for as long as its tail.
TEST_F (Vst2WithoutSpeakerArrangement, TheTailRequestGivesTheImpulseResponsesLengthAtTheHostsRate)
{
    host.start (44100.0);
    EXPECT_EQ (host.dispatch (hostTailSizeRequest), (VstIntPtr) defaultIr (44100.0).size());

    host.dispatch (effMainsChanged, 0, 0);
    host.effect->dispatcher (host.effect, effSetSampleRate, 0, 0, nullptr, 96000.0f);
    host.dispatch (effMainsChanged, 0, 1);
    EXPECT_EQ (host.dispatch (hostTailSizeRequest), (VstIntPtr) defaultIr (96000.0).size());
}
} // namespace
