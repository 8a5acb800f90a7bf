#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Makes sure that input the windowing system has already delivered reaches a window.

    On X11 the framework (7.0.5) reads the display's input into its own queue while a paint waits
    for its completion events, and then waits for the display's connection to have something new
    to read before it handles that queue. A click made while the window was painting was
    therefore handled only at the next movement of the mouse, in every host. While the window is
    on the desktop this checks the queue a few dozen times a second and, when input is waiting,
    sends the window an empty message of its own, which wakes the event loop and lets the
    framework handle everything queued. Elsewhere it does nothing.

    Message thread only.
*/
class PendingInputWakeup : private juce::Timer
{
public:
    explicit PendingInputWakeup (juce::Component& window);
    ~PendingInputWakeup() override;

private:
    void timerCallback() override;

    juce::Component& window;

    JUCE_DECLARE_NON_COPYABLE (PendingInputWakeup)
};
