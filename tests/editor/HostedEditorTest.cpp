/*
 * Loads each built plug-in deliverable, VST3 and VST2, through the host tool and checks its editor
 * as a host shows it: the rendered picture, the state block after clicks, and the picture after a
 * state is restored. SetUp loads the file at 48 kHz and 512 samples. run hands the instance to
 * host::runEditorSession, whose options carry clicks, a state to set before opening or a state to
 * restore while open, and returns the snapshot and the state block. The speaker test drives an
 * EditorWindow itself instead, because it must click on the selector, wait for a menu, click in it
 * and wait again. State blocks are JSON text, read with stateOf.
 */
#include "Deliverable.h"
#include "tools/phasewright-host/EditorSession.h"
#include "tools/phasewright-host/EditorWindow.h"
#include "tools/phasewright-host/PluginHost.h"

#include <gtest/gtest.h>

namespace
{
using host_test::Deliverable;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Editor coordinates, the same points as the linear, anechoicFlatCurve and speakerSelector points
// of the in-process editor tests. The stroke of the curve crosses onTheCurve: the first test
// expects it blue in the default state, and the restore test expects it not blue once processing
// is off.
const juce::Point<int> linearPhase{ 540, 192 };
const juce::Point<int> linearBass{ 344, 240 };
const juce::Point<int> speakerSelector{ 345, 136 };
const juce::Point<int> onTheCurve{ 610, 56 };

// A block that is not JSON parses to an empty var, whose properties all read as the default, so
// the comparisons fail instead of the test crashing.
juce::var stateOf (const juce::MemoryBlock& block) { return juce::JSON::parse (block.toString()); }

// Blue must exceed red by more than 35 of 255: red 40 with blue 90 passes, while a grey, whose red
// and blue are equal, never does.
bool looksBlue (juce::Colour c) { return c.getBlue() - c.getRed() > 35; }

/** The brightest pixel around a point, where a thin stroke passes. */
juce::Colour brightestAround (const juce::Image& image, juce::Point<int> centre)
{
    // A default Colour is transparent black with brightness 0, so a column that is black
    // throughout leaves it as the answer and looksBlue is false.
    juce::Colour brightest;

    // Only the column through the point is searched, seven pixels from 3 above to 3 below, which
    // finds a near-horizontal stroke that passes a little off the point.
    for (int dy = -3; dy <= 3; ++dy)
    {
        const auto c = image.getPixelAt (centre.x, centre.y + dy);

        // The comparison is strict, so among equally bright pixels the topmost is kept.
        if (c.getPerceivedBrightness() > brightest.getPerceivedBrightness())
            brightest = c;
    }

    return brightest;
}

class HostedEditor : public ::testing::TestWithParam<Deliverable>
{
protected:
    void SetUp() override
    {
        const juce::File file (GetParam().path);
        // An ASSERT in SetUp ends the test at once, so the test bodies can count on a loaded
        // instance.
        ASSERT_TRUE (file.exists()) << file.getFullPathName();
        juce::String error;
        instance = pluginHost.load (file, sampleRate, blockSize, error);
        ASSERT_NE (instance, nullptr) << error;
    }

    // EXPECT rather than ASSERT, so a failed open still returns its result and the caller's own
    // checks on the image report what is missing.
    host::EditorSessionResult run (host::EditorSessionOptions options)
    {
        auto result = host::runEditorSession (*instance, options);
        EXPECT_TRUE (result.opened);
        return result;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    host::PluginHost pluginHost;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

TEST_P (HostedEditor, OpensWithTheGraphicAndTheCurveOfAnActiveProcessor)
{
    const auto result = run ({});
    ASSERT_TRUE (result.image.isValid());
    // The snapshot is taken at scale 1, so its size is the editor's size in pixels.
    EXPECT_EQ (result.image.getBounds(), juce::Rectangle<int> (0, 0, 698, 314));
    EXPECT_TRUE (looksBlue (brightestAround (result.image, onTheCurve)));
}

struct ClickCase
{
    const char* name;
    juce::Point<int> position;
    const char* key;
    const char* value;
};

class HostedEditorClicks : public HostedEditor
{
};

TEST_P (HostedEditorClicks, ChangeTheStateBlock)
{
    // Each case runs a session of its own with a single click, then compares the named JSON
    // property with its expected string.
    const ClickCase cases[] = { { "phase", linearPhase, "phaseModel", "Linear_500Hz" },
                                { "bass", linearBass, "bassModel", "Linear" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        host::EditorSessionOptions options;
        options.clicks.add (c.position);
        const auto state = stateOf (run (options).state);
        EXPECT_EQ (state.getProperty (c.key, {}).toString(), c.value);
    }
}

TEST_P (HostedEditorClicks, TheSpeakerSelectorsMenuChangesTheStateBlock)
{
    // Because this test drives an EditorWindow directly, it gives the instance a stereo layout and
    // prepares it before the window opens, and releases it at the end.
    instance->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);

    {
        // The block closes the window before the final check.
        host::EditorWindow window (*instance);
        ASSERT_TRUE (window.isOpen());
        ASSERT_TRUE (window.waitUntilPainted (10000));
        window.clickAt (speakerSelector);

        // A loaded machine may open the menu, and carry out the choice, well after the click.
        constexpr int patienceMs = 10000, pollMs = 50;
        // While the topmost window still has the editor's bounds, no menu has opened. Polling
        // every 50 ms for up to 10000 ms allows 200 checks.
        auto menu = window.getTopmostWindowBounds();

        for (int waited = 0; menu == window.getBounds() && waited < patienceMs; waited += pollMs)
        {
            window.settle (pollMs);
            menu = window.getTopmostWindowBounds();
        }

        // The menu lists the four speakers in order in a window of its own, below the selector.
        ASSERT_NE (menu, window.getBounds()) << "no menu opened";
        ASSERT_GT (menu.getY(), speakerSelector.y);
        constexpr int speakers = 4, crane = 3;
        // The items are taken to share the menu's height equally. The centre of the item at index
        // crane, the fourth of four, lies (2*3+1)/(2*4), that is 7/8, of the way down: a menu 96
        // pixels high is clicked 84 pixels below its top.
        window.clickAt ({ menu.getCentreX(),
                          menu.getY() + menu.getHeight() * (2 * crane + 1) / (2 * speakers) });

        // The state is read afresh on every call, so the poll below sees the choice as soon as the
        // plug-in applies it.
        auto speakerOf = [&]
        { return stateOf (host::getPluginState (*instance)).getProperty ("speakerModel", {}); };

        for (int waited = 0; speakerOf() != juce::var ("CRN") && waited < patienceMs;
             waited += pollMs)
            window.settle (pollMs);
    }

    EXPECT_EQ (stateOf (host::getPluginState (*instance)).getProperty ("speakerModel", {}), "CRN");
    instance->releaseResources();
}

TEST_P (HostedEditor, AStateRestoredWhileTheEditorIsOpenShowsAtOnce)
{
    // Turns processing off and selects minimum phase, the HRN speaker and linear bass.
    const juce::String restored = R"({"hardBypass": false, "processingEnabled": false,
        "phaseModel": "Minimum_Phase", "speakerModel": "HRN", "bassModel": "Linear"})";

    // One session restores the state into an open editor, the other sets it before opening. The
    // open editor must then look exactly like one that started with the state.
    host::EditorSessionOptions whileOpen;
    whileOpen.restore = restored;
    const auto afterRestore = run (whileOpen);

    host::EditorSessionOptions beforeOpening;
    beforeOpening.state = restored;
    const auto openedWithIt = run (beforeOpening);

    ASSERT_TRUE (afterRestore.image.isValid());
    ASSERT_TRUE (openedWithIt.image.isValid());
    EXPECT_FALSE (looksBlue (brightestAround (afterRestore.image, onTheCurve)));

    // Every differing pixel is counted, so a failure reports how far apart the two pictures are.
    int differingPixels = 0;

    for (int y = 0; y < afterRestore.image.getHeight(); ++y)
        for (int x = 0; x < afterRestore.image.getWidth(); ++x)
            if (afterRestore.image.getPixelAt (x, y) != openedWithIt.image.getPixelAt (x, y))
                ++differingPixels;

    EXPECT_EQ (differingPixels, 0);
    EXPECT_EQ (stateOf (afterRestore.state).getProperty ("speakerModel", {}), "HRN");
}

// Each suite runs once per format, and host_test::formatName names each run.
INSTANTIATE_TEST_SUITE_P (Both,
                          HostedEditor,
                          ::testing::Values (host_test::vst3, host_test::vst2),
                          host_test::formatName);
INSTANTIATE_TEST_SUITE_P (Both,
                          HostedEditorClicks,
                          ::testing::Values (host_test::vst3, host_test::vst2),
                          host_test::formatName);
} // namespace
