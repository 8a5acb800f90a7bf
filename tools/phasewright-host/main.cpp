// phasewright-host: loads a built plug-in file the way a host does and reports what it finds.
//
//   phasewright-host describe <plugin file>

#include "tools/phasewright-host/PluginHost.h"

#include <X11/Xlib.h>

#include <iostream>

namespace
{
// JUCE installs these only inside a JUCEApplication; a hosted editor under Xvfb otherwise
// aborts the tool on harmless X errors.
int ignoreXError (Display*, XErrorEvent*) { return 0; }

void prepareX11()
{
    XInitThreads();
    XSetErrorHandler (ignoreXError);
}

int usage()
{
    std::cerr << "usage: phasewright-host describe <plugin file>\n";
    return 2;
}

int describe (const juce::File& pluginFile)
{
    host::PluginHost pluginHost;
    juce::String error;
    auto instance = pluginHost.load (pluginFile, 48000.0, 512, error);

    if (instance == nullptr)
    {
        std::cerr << "could not load " << pluginFile.getFullPathName() << ": " << error << "\n";
        return 1;
    }

    std::cout << "file: " << pluginFile.getFullPathName() << "\n"
              << host::PluginHost::format (host::PluginHost::describe (*instance));
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    prepareX11();
    juce::ScopedJuceInitialiser_GUI juce;

    if (argc < 3)
        return usage();

    const juce::String command (argv[1]);
    const auto pluginFile = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);

    if (command == "describe")
        return describe (pluginFile);

    return usage();
}
