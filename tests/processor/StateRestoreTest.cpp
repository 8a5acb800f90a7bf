// Restoring a state block while the plug-in plays and while its editor is open.

#include "ProcessorFixture.h"
#include "editor/PluginEditor.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace
{
using namespace processor_test;
using test_support::StreamCapture;

void restore (juce::AudioProcessor& processor, const std::string& text)
{
    processor.setStateInformation (text.data(), static_cast<int> (text.size()));
}

std::string stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block.toString().toStdString();
}

constexpr int blockSize = 256;
constexpr int blocksBefore = 40;
constexpr int blocksAfter = 60;

/** Two processors prepared alike and fed the same noise, block by block; one of them receives
    a state block part way through, the other the equivalent direct change. */
class ContinuityAcrossAStateBlock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (auto* p : { &restored, &uninterrupted })
        {
            p->phaseModel = Linear_500Hz;
            p->speakerModel = HRN;
            prepareLikeAHost (*p, 48000.0, blockSize);
        }
    }

    /** Runs both processors over `blocks` blocks of the same noise; returns the largest
        difference between their outputs. */
    float runBoth (int blocks)
    {
        float largest = 0.0f;

        for (int b = 0; b < blocks; ++b)
        {
            const auto x = test_support::randomSignal (blockSize, seed++, 0.5f);
            auto a = test_support::onEveryChannel (x);
            auto u = test_support::onEveryChannel (x);
            restored.processBlock (a, midi);
            uninterrupted.processBlock (u, midi);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    largest =
                        std::max (largest, std::abs (a.getSample (c, i) - u.getSample (c, i)));
        }

        return largest;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    StreamCapture log{ std::clog };
    StreamCapture out{ std::cout };
    PhasewrightAudioProcessor restored;
    PhasewrightAudioProcessor uninterrupted;
    juce::MidiBuffer midi;
    unsigned seed = 1;
};

TEST_F (ContinuityAcrossAStateBlock, ReSendingTheSameModelsLeavesTheOutputUntouched)
{
    ASSERT_EQ (runBoth (blocksBefore), 0.0f);

    // A host that writes back the state it has just read, as many do when a project is saved.
    restore (restored, stateOf (restored));

    EXPECT_EQ (runBoth (blocksAfter), 0.0f);
}

TEST_F (ContinuityAcrossAStateBlock, AProcessingSwitchFadesIntoTheRunningConvolution)
{
    ASSERT_EQ (runBoth (blocksBefore), 0.0f);

    restore (restored, R"({"processingEnabled": false, "phaseModel": "Linear_500Hz"})");
    uninterrupted.processingEnabled = false;
    EXPECT_EQ (runBoth (blocksAfter), 0.0f);

    restore (restored, R"({"processingEnabled": true, "speakerModel": "HRN"})");
    uninterrupted.processingEnabled = true;
    EXPECT_EQ (runBoth (blocksAfter), 0.0f);
}

TEST_F (ContinuityAcrossAStateBlock, AModelChangeLoadsTheNewIr)
{
    runBoth (blocksBefore);

    StreamCapture capture (std::clog);
    restore (restored, R"({"speakerModel": "CRN"})");
    EXPECT_NE (capture.text().find ("loaded IR CRN_Natural_Bass_Linear_500Hz_wav"),
               std::string::npos);
}

/** Records, without changing how a component draws, every request to redraw it and whether each
    came on the message thread. */
class RedrawRecorder : public juce::CachedComponentImage
{
public:
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return record(); }
    bool invalidate (const juce::Rectangle<int>&) override { return record(); }
    void releaseResources() override {}

    std::atomic<int> requests{ 0 };
    std::atomic<int> requestsOffTheMessageThread{ 0 };

private:
    bool record()
    {
        ++requests;

        if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
            ++requestsOffTheMessageThread;

        return true;
    }
};

using EditorRefresh = PreparedProcessor;

constexpr auto hostPatience = std::chrono::seconds (10);

void runMessageLoopUntil (const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + hostPatience;

    while (! condition() && std::chrono::steady_clock::now() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}

/** Runs `work` on a host worker while this thread, the message thread, waits for it without
    running any message, as a host's message thread waiting for the host's own lock does.
    Returns whether the work finished without the message thread; if it did not, the message
    loop runs until it has, so that a failing test ends. */
bool finishesWhileTheMessageThreadWaits (std::function<void()> work)
{
    auto done = std::async (std::launch::async, std::move (work));
    const auto finished = done.wait_for (hostPatience) == std::future_status::ready;

    if (! finished)
        runMessageLoopUntil (
            [&] { return done.wait_for (std::chrono::seconds (0)) == std::future_status::ready; });

    done.get();
    return finished;
}

TEST_F (EditorRefresh, ARestoreOnAWorkerNeverWaitsForTheMessageThread)
{
    StreamCapture log (std::clog);
    StreamCapture out (std::cout);
    prepare (48000.0, 512);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->setVisible (true);
    auto* recorder = new RedrawRecorder();
    editor->setCachedComponentImage (recorder);

    // The host holds its own lock around the restore on its worker; its message thread (this
    // one) waits for that lock and runs no messages meanwhile.
    ASSERT_TRUE (finishesWhileTheMessageThreadWaits (
        [this] { restore (processor, R"({"speakerModel": "CRN", "hardBypass": true})"); }))
        << "the restore waited for the blocked message thread";
    EXPECT_EQ (processor.speakerModel.load(), CRN);
    EXPECT_TRUE (processor.hardBypass.load());
    EXPECT_EQ (recorder->requestsOffTheMessageThread.load(), 0);

    // Once the message thread runs again, the open editor shows the restored settings.
    runMessageLoopUntil ([&] { return recorder->requests.load() > 0; });
    EXPECT_GT (recorder->requests.load(), 0);
    EXPECT_EQ (recorder->requestsOffTheMessageThread.load(), 0);
}

TEST_F (EditorRefresh, AnEditorClosedBeforeTheRefreshRunsIsLeftAlone)
{
    for (const auto reopen : { false, true })
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        ASSERT_TRUE (finishesWhileTheMessageThreadWaits (
            [this] { restore (processor, R"({"speakerModel": "FNC"})"); }));

        // The host closes the editor before its message thread runs the refresh.
        editor.reset();
        RedrawRecorder* recorder = nullptr;

        if (reopen)
        {
            editor.reset (processor.createEditorIfNeeded());
            editor->setVisible (true);
            recorder = new RedrawRecorder();
            editor->setCachedComponentImage (recorder);
        }

        for (int i = 0; i < 20; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        EXPECT_EQ (processor.speakerModel.load(), FNC);
        EXPECT_EQ (processor.getActiveEditor(), editor.get());

        if (recorder != nullptr)
        {
            EXPECT_EQ (recorder->requestsOffTheMessageThread.load(), 0);
        }

        editor.reset();
    }
}

TEST_F (EditorRefresh, ARestoreOnTheMessageThreadRefreshesTheEditorAtOnce)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->setVisible (true);
    auto* recorder = new RedrawRecorder();
    editor->setCachedComponentImage (recorder);

    restore (processor, R"({"phaseModel": "Minimum_Phase"})");
    EXPECT_GT (recorder->requests.load(), 0);
    EXPECT_EQ (processor.phaseModel.load(), Minimum_Phase);
}

TEST_F (EditorRefresh, ManyRestoresOnWorkersWhileTheEditorOpensAndCloses)
{
    std::atomic<bool> stop{ false };
    std::atomic<bool> finished{ false };
    std::thread worker (
        [&]
        {
            for (int i = 0; ! stop; ++i)
                restore (processor,
                         i % 2 == 0 ? R"({"hardBypass": true})" : R"({"hardBypass": false})");

            finished = true;
        });

    for (int i = 0; i < 200; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        editor.reset();
    }

    stop = true;
    runMessageLoopUntil ([&] { return finished.load(); });
    worker.join();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}
} // namespace
