// The framework declares its display access only for files that ask for the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "QueuedClick.h"

namespace editor_test
{
namespace
{
XEvent buttonEvent (juce::Component& window, juce::Point<int> position, bool press)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto onScreen = window.localPointToGlobal (position);

    XEvent event{};
    auto& button = event.xbutton;
    button.type = press ? ButtonPress : ButtonRelease;
    button.display = display;
    button.window = (::Window) window.getPeer()->getNativeHandle();
    button.root = DefaultRootWindow (display);
    button.time = CurrentTime;
    button.x = position.x;
    button.y = position.y;
    button.x_root = onScreen.x;
    button.y_root = onScreen.y;
    button.state = press ? 0 : Button1Mask;
    button.button = Button1;
    button.same_screen = True;
    return event;
}
} // namespace

void queueClickAlreadyRead (juce::Component& window, juce::Point<int> position)
{
    jassert (window.getPeer() != nullptr);
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    auto release = buttonEvent (window, position, false);
    auto press = buttonEvent (window, position, true);

    // Each event goes to the head of the queue, so the release goes in first.
    XPutBackEvent (display, &release);
    XPutBackEvent (display, &press);
}
} // namespace editor_test
