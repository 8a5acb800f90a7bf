#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace host
{
/** A plug-in's editor opened by a host: the editor of a loaded instance in a top-level window of
    its own at the top left of the screen, with the X server's view of it. Clicks go through the
    X server (XTEST), so they reach the plug-in exactly as a user's clicks would, and captures
    read back what the X server shows, including a plug-in's pop-up menus over the window.

    Message thread only; the display must have been prepared with prepareDisplay. Destroy it
    before the instance.
*/
class EditorWindow
{
public:
    explicit EditorWindow (juce::AudioPluginInstance& instance);
    ~EditorWindow();

    /** True when the instance gave an editor and the X server could be reached. */
    bool isOpen() const noexcept;

    /** The window's size. */
    juce::Rectangle<int> getBounds() const;

    /** Runs the message loop for a while, so that the plug-in paints and handles its events. */
    void settle (int milliseconds);

    /** Runs the message loop for at least the given time and then until two captures in a row
        show the same picture (an animation has ended), or the time is up. */
    void settleUntilStill (int atLeastMilliseconds, int timeoutMilliseconds);

    /** Runs the message loop until the window shows something other than `before`, or the time
        is up. Returns whether it changed. */
    bool settleUntilChanged (const juce::Image& before, int timeoutMilliseconds);

    /** Runs the message loop until the plug-in has painted its window, or the time is up.
        Returns whether it has painted. */
    bool waitUntilPainted (int timeoutMilliseconds);

    /** What the screen shows inside the window, as the X server has it. */
    juce::Image capture() const;

    /** The bounds, in window pixels, of the window on top of all others: a pop-up menu that the
        plug-in has opened, or the editor's own window when there is none. */
    juce::Rectangle<int> getTopmostWindowBounds() const;

    /** Moves the pointer to a point of the window, presses and releases the left button there,
        and lets the plug-in handle the click. */
    void clickAt (juce::Point<int> positionInWindow);

private:
    struct XConnection;

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<XConnection> connection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorWindow)
};
} // namespace host
