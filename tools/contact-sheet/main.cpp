// Renders the utility look and feel's contact sheet into a PNG file.
#include "tools/contact-sheet/ContactSheet.h"

#include <iostream>

int main (int argc, char** argv)
{
    // Takes an output path and an optional scale; any other argument count exits with status 2.
    if (argc != 2 && argc != 3)
    {
        std::cerr << "usage: phasewright-contact-sheet <output .png> [scale]\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI gui;
    // Set before the sheet is built, so the sheet and its controls draw with this look and feel
    // and the dark theme is applied to it.
    juce::LookAndFeel::setDefaultLookAndFeel (ux::LookAndFeel::getInstance());

    int result = 0;
    {
        // Scoped so that the sheet is destroyed before the default look and feel is reset and the
        // GUI shuts down.
        ContactSheet sheet;

        // Without a second argument, the snapshot is taken at scale 1.
        const auto scale = argc > 2 ? juce::String (argv[2]).getFloatValue() : 1.0f;
        const auto image = sheet.createComponentSnapshot (sheet.getLocalBounds(), true, scale);
        const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
        output.getParentDirectory().createDirectory();
        // Any existing file is removed first, because a file output stream writes after the
        // existing contents.
        output.deleteFile();

        juce::FileOutputStream stream (output);
        juce::PNGImageFormat png;
        // A failure to open the file or to encode the image gives exit status 1.
        if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
        {
            std::cerr << "cannot write " << output.getFullPathName() << "\n";
            result = 1;
        }
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    return result;
}
