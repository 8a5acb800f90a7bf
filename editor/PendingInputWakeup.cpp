// The framework declares its display access only for files that ask for the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "editor/PendingInputWakeup.h"

namespace
{
// Often enough that a click feels immediate; each check only reads a counter of the queue.
constexpr int checkIntervalMs = 25;
} // namespace

PendingInputWakeup::PendingInputWakeup (juce::Component& windowToWake) : window (windowToWake)
{
#if JUCE_LINUX || JUCE_BSD
    startTimer (checkIntervalMs);
#endif
}

PendingInputWakeup::~PendingInputWakeup() { stopTimer(); }

void PendingInputWakeup::timerCallback()
{
#if JUCE_LINUX || JUCE_BSD
    auto* peer = window.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();

    if (peer == nullptr || windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return;

    auto* display = windowSystem->getDisplay();
    auto* x11 = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;

    if (x11->xEventsQueued (display, QueuedAlready) == 0)
        return;

    // A client message of no type: the framework ignores it, but its arrival makes the
    // connection readable, and the framework then handles every queued event in order.
    XEvent wakeup{};
    wakeup.xclient.type = ClientMessage;
    wakeup.xclient.display = display;
    wakeup.xclient.window = (::Window) peer->getNativeHandle();
    wakeup.xclient.message_type = None;
    wakeup.xclient.format = 32;
    x11->xSendEvent (display, wakeup.xclient.window, False, NoEventMask, &wakeup);
    x11->xFlush (display);
#endif
}
