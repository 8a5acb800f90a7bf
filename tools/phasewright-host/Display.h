#pragma once

namespace host
{
/** Makes Xlib usable by a console host before anything opens a display: JUCE's threads and
    a plug-in's own message thread share the connection, and without a window manager (as under
    Xvfb) some window requests fail harmlessly, which Xlib would otherwise answer by ending the
    process. Call first thing in main, before JUCE is initialised. */
void prepareDisplay();
} // namespace host
