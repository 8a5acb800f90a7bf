#include "tools/phasewright-host/EditorSession.h"

#include "tools/phasewright-host/CommonOptions.h"
#include "tools/phasewright-host/EditorWindow.h"
#include "tools/phasewright-host/PluginHost.h"

namespace host
{
namespace
{
// How long the plug-in may take to paint its window the first time, and how long it then gets
// to settle at least (its first paint may come before every control shows its state, and the
// curve may still be sweeping to the state it opened with); then it waits until still.
constexpr int openingTimeoutMs = 10000;
constexpr int openingSettleMs = 500;

// After a restore has changed the picture, the least time the session lets the editor settle,
// then waiting for the curve's sweep to end, however slowly the machine paints it.
constexpr int restoreSettleMs = 500;
constexpr int stillTimeoutMs = 10000;

// Clicks reach the plug-in through the X server and its message loop, and a model change then
// loads an impulse response: on a slow machine (or a sanitizer build) that can take longer than
// any fixed pause. After the clicks the session waits for the state block to change, up to this
// long, and then gives the second preparation of a radio-group change time to finish.
constexpr int clickTimeoutMs = 10000;
constexpr int clickPollMs = 50;
constexpr int clickSettleMs = 300;

constexpr int stereo = 2;

juce::MemoryBlock blockOf (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool parsePoint (const juce::String& text, juce::Point<int>& point)
{
    const auto parts = juce::StringArray::fromTokens (text, ",", {});

    if (parts.size() != 2 || ! parts[0].trim().containsOnly ("0123456789")
        || ! parts[1].trim().containsOnly ("0123456789") || parts[0].trim().isEmpty()
        || parts[1].trim().isEmpty())
        return false;

    point = { parts[0].trim().getIntValue(), parts[1].trim().getIntValue() };
    return true;
}

void waitForStateChange (juce::AudioPluginInstance& instance,
                         EditorWindow& window,
                         const juce::MemoryBlock& before)
{
    for (int waited = 0; waited < clickTimeoutMs && getPluginState (instance) == before;
         waited += clickPollMs)
        window.settle (clickPollMs);

    window.settleUntilStill (clickSettleMs, stillTimeoutMs);
}
} // namespace

EditorSessionResult runEditorSession (juce::AudioPluginInstance& instance,
                                      const EditorSessionOptions& options)
{
    EditorSessionResult result;
    instance.setPlayConfigDetails (stereo, stereo, options.sampleRate, options.blockSize);
    instance.prepareToPlay (options.sampleRate, options.blockSize);

    if (options.state.isNotEmpty())
        setPluginState (instance, blockOf (options.state));

    {
        EditorWindow window (instance);
        result.opened = window.isOpen();

        if (result.opened)
        {
            window.waitUntilPainted (openingTimeoutMs);
            window.settleUntilStill (openingSettleMs, stillTimeoutMs);

            const auto beforeClicks = getPluginState (instance);

            for (const auto& click : options.clicks)
                window.clickAt (click);

            if (! options.clicks.isEmpty())
                waitForStateChange (instance, window, beforeClicks);

            if (options.restore.isNotEmpty())
            {
                // The editor hears of a restored state asynchronously, which a slow machine
                // (or a sanitizer build) may deliver after any fixed pause: the picture is first
                // waited on to change, then to stop changing. A restore that changes nothing
                // on screen costs the whole timeout.
                const auto beforeRestore = window.capture();
                setPluginState (instance, blockOf (options.restore));
                window.settleUntilChanged (beforeRestore, stillTimeoutMs);
                window.settleUntilStill (restoreSettleMs, stillTimeoutMs);
            }

            result.image = window.capture();
        }
    }

    result.state = getPluginState (instance);
    instance.releaseResources();
    return result;
}

bool parseEditorSessionOptions (const juce::StringArray& args, EditorSessionOptions& options)
{
    if (args.size() % 2 != 0)
        return false;

    for (int i = 0; i < args.size(); i += 2)
    {
        const auto& key = args[i];
        const auto& value = args[i + 1];
        juce::Point<int> point;

        if (parseCommonOption (key, value, options))
            continue;

        if (key == "--restore")
            options.restore = value;
        else if (key == "--at" && parsePoint (value, point))
            options.clicks.add (point);
        else
            return false;
    }

    return options.sampleRate > 0.0 && options.blockSize > 0;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    if (! image.isValid())
        return false;

    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}
} // namespace host
