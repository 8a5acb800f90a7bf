#pragma once

#include "Deliverable.h"
#include "tools/phasewright-host/PluginHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace host_test
{
/** A test over both built deliverables, loaded through the host tool's library as a host does. */
class DeliverableTest : public ::testing::TestWithParam<Deliverable>
{
protected:
    /** The deliverable of this test case; a failure to load fails the test with the reason. */
    std::unique_ptr<juce::AudioPluginInstance> load (double rate, int blockSize)
    {
        juce::String error;
        auto instance = pluginHost.load (juce::File (GetParam().path), rate, blockSize, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    /** The same, prepared for stereo at that rate and block size. */
    std::unique_ptr<juce::AudioPluginInstance> loadPrepared (double rate, int blockSize)
    {
        auto instance = load (rate, blockSize);

        if (instance != nullptr)
        {
            instance->setPlayConfigDetails (stereo, stereo, rate, blockSize);
            instance->prepareToPlay (rate, blockSize);
        }

        return instance;
    }

    static constexpr int stereo = 2;

    juce::ScopedJuceInitialiser_GUI juce;
    host::PluginHost pluginHost;
};
} // namespace host_test
