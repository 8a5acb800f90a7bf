#include "tools/phasewright-host/Display.h"

#include <X11/Xlib.h>

namespace host
{
namespace
{
// JUCE installs handlers like this one only inside a JUCEApplication.
int ignoreXError (Display*, XErrorEvent*) { return 0; }
} // namespace

void prepareDisplay()
{
    XInitThreads();
    XSetErrorHandler (ignoreXError);
}
} // namespace host
