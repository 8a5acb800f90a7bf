#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace editor_test
{
/** Puts a left click at `position` of `window` into the head of the queue of events that the
    framework has read from the X display, as its painting does with input that arrives while it
    waits: the display's connection then has nothing left to read. The window must be on the
    desktop. */
void queueClickAlreadyRead (juce::Component& window, juce::Point<int> position);
} // namespace editor_test
