/*
 * Loads each built plug-in, VST3 and VST 2.4, through the host tool at 48 kHz with 512-sample
 * blocks and checks what the host reports about it. SetUp fails the case early if the file is
 * missing or the load fails, then keeps the instance and its report for the tests. The shared
 * suite checks identity, channels, latency, editor and layouts. Two subclasses, each instantiated
 * with only its own format, check VST3 parameters and version and, for VST 2.4, the raw effect's
 * identity fields and the bytes written for its pin properties.
 */
#include "Deliverable.h"
#include "tools/phasewright-host/PluginHost.h"

#include <gtest/gtest.h>
#include <pluginterfaces/vst2.x/aeffectx.h>

#include <algorithm>
#include <cstring>

namespace
{
using host_test::Deliverable;
using host_test::vst2;
using host_test::vst3;

class Deliverables : public ::testing::TestWithParam<Deliverable>
{
protected:
    void SetUp() override
    {
        const juce::File file (GetParam().path);
        ASSERT_TRUE (file.exists()) << file.getFullPathName();

        juce::String error;
        instance = pluginHost.load (file, 48000.0, 512, error);
        ASSERT_NE (instance, nullptr) << error;
        // Every test reads this report, taken once right after loading and before any processing.
        report = host::PluginHost::describe (*instance);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    host::PluginHost pluginHost;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    host::PluginReport report;
};

TEST_P (Deliverables, LoadWithTheirIdentity)
{
    const auto& d = report.description;
    EXPECT_EQ (report.formatName, GetParam().format);
    EXPECT_EQ (d.name, "Zelk Phasewright");
    EXPECT_EQ (d.manufacturerName, "Zelk Audio GmbH");
    EXPECT_FALSE (d.isInstrument);
    EXPECT_EQ (report.numInputChannels, 2);
    EXPECT_EQ (report.numOutputChannels, 2);
    EXPECT_FALSE (report.acceptsMidi);
    EXPECT_FALSE (report.producesMidi);
    // The tail is the impulse response's length (see HostQueriesTest).
    EXPECT_GT (report.tailSeconds, 0.0);
    // The plug-in is expected to add no latency even though its tail is nonzero.
    EXPECT_EQ (report.latencySamples, 0);
    EXPECT_TRUE (report.hasEditor);

    for (const auto& name : report.programNames)
        EXPECT_EQ (name, "Default");
}

// VST 2.4 hosts that never negotiate a speaker arrangement wire the largest channel count the
// plug-in accepts, so the VST 2.4 plug-in stops at stereo.
TEST_P (Deliverables, AcceptMatchingLayoutsOnly)
{
    // Decided by the format string, since the same test runs for both deliverables.
    const auto isVst2 = juce::String (GetParam().format) == vst2.format;
    EXPECT_EQ (report.acceptedLayouts,
               isVst2 ? juce::StringArray ({ "mono/mono", "stereo/stereo" })
                      : juce::StringArray ({ "mono/mono", "stereo/stereo", "5.1/5.1" }));
    // A stereo input with a mono output is refused in both formats; 5.1 is refused only by the VST
    // 2.4 build.
    EXPECT_EQ (report.refusedLayouts,
               isVst2 ? juce::StringArray ({ "5.1/5.1", "stereo/mono" })
                      : juce::StringArray ({ "stereo/mono" }));
}

INSTANTIATE_TEST_SUITE_P (Both,
                          Deliverables,
                          ::testing::Values (vst3, vst2),
                          host_test::formatName);

class Vst3Deliverable : public Deliverables
{
};

TEST_P (Vst3Deliverable, IsAnFxWithTheHostBypassAsItsOnlyParameter)
{
    EXPECT_EQ (report.description.version, "1.0.73");
    EXPECT_EQ (report.description.category, "Fx");
    EXPECT_EQ (report.parameterNames, juce::StringArray ({ "Bypass" }));
    // The single parameter must also be what the host finds as the bypass parameter.
    EXPECT_NE (instance->getBypassParameter(), nullptr);
}

INSTANTIATE_TEST_SUITE_P (Vst3, Vst3Deliverable, ::testing::Values (vst3));

class Vst2Deliverable : public Deliverables
{
};

TEST_P (Vst2Deliverable, ReportsItsVst2Identity)
{
    EXPECT_EQ (report.vst2UniqueId, host::fourCharacterCode ("PHWR"));
    // Both the helper's conversion of the four characters and the literal must give the same
    // identifier.
    EXPECT_EQ (report.vst2UniqueId, 0x50485752);
    EXPECT_EQ (report.vst2Version, 173);
    EXPECT_EQ (report.vst2VendorVersion, 173);
    EXPECT_EQ (report.vst2Category, 1);
    EXPECT_TRUE (report.vst2CanBypass);
    EXPECT_EQ (report.numPrograms, 1);
    // Unlike the VST3 build, the VST 2.4 build exposes no parameters.
    EXPECT_TRUE (report.parameterNames.isEmpty());
}

TEST_P (Vst2Deliverable, WritesPinPropertiesWithinTheirFullSize)
{
    // The VST 2.4 pin properties are 128 bytes; the wrapper writes a short label's terminating
    // zero into the reserve after it, which a shorter declaration would not have.
    static_assert (sizeof (VstPinProperties) == 128);
    // Sentinel byte that a write past the properties would overwrite.
    constexpr unsigned char untouched = 0xab;

    struct Guarded
    {
        VstPinProperties properties;
        unsigned char beyond[16];
    };

    auto* effect = host::vst2Effect (*instance);
    ASSERT_NE (effect, nullptr);

    struct Pin
    {
        int opcode;
        int index;
        const char* label;
    };

    for (const auto& pin : { Pin{ effGetInputProperties, 0, "Input L" },
                             Pin{ effGetInputProperties, 1, "Input R" },
                             Pin{ effGetOutputProperties, 0, "Output L" },
                             Pin{ effGetOutputProperties, 1, "Output R" } })
    {
        Guarded guarded;
        // Filling the properties and the 16 bytes after them with the sentinel means any changed
        // byte in the guard shows a write past 128 bytes.
        std::memset (&guarded, untouched, sizeof guarded);

        // A nonzero return means the opcode was handled for this pin index.
        ASSERT_NE (effect->dispatcher (effect, pin.opcode, pin.index, 0, &guarded.properties, 0.0f),
                   0);
        EXPECT_STREQ (guarded.properties.label, pin.label);
        // Every guard byte must still hold the sentinel, for each of the four pins.
        EXPECT_TRUE (std::all_of (std::begin (guarded.beyond),
                                  std::end (guarded.beyond),
                                  [] (unsigned char byte) { return byte == untouched; }))
            << pin.label;
    }
}

INSTANTIATE_TEST_SUITE_P (Vst2, Vst2Deliverable, ::testing::Values (vst2));
} // namespace
