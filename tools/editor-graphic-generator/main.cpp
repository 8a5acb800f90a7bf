// phasewright-editor-graphic: draws the editor's vector graphic and the correction curve it
// animates, and writes both into a folder.
//
//   phasewright-editor-graphic <output folder>

#include "tools/editor-graphic-generator/EditorGraphic.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char** argv)
{
    // Any argument count other than one output folder exits with status 2, apart from the status 1
    // of a failed run.
    if (argc != 2)
    {
        std::cerr << "usage: phasewright-editor-graphic <output folder>\n";
        return 2;
    }

    // The initialiser lives until main returns, so JUCE is set up for all the work inside the try
    // block.
    const juce::ScopedJuceInitialiser_GUI juce;
    try
    {
        // A relative argument resolves against the working directory; an absolute one is used as
        // it stands.
        const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
        // The result is not checked here; a folder that cannot be made shows up as a failed write
        // below.
        folder.createDirectory();

        const auto graphic = edgraphic::makeEditorGraphic();
        const auto document = folder.getChildFile (edgraphic::documentFileName);
        const auto curve = folder.getChildFile (edgraphic::curveFileName);
        // The text is written without Unicode markers and with "\n" line endings. Because of the
        // short-circuit, the curve is not written when the document fails.
        if (! document.replaceWithText (graphic.document, false, false, "\n")
            || ! curve.replaceWithData (graphic.curveBlock.getData(), graphic.curveBlock.getSize()))
        {
            std::cerr << "phasewright-editor-graphic: cannot write into "
                      << folder.getFullPathName() << "\n";
            return 1;
        }
        std::cout << document.getFullPathName() << ": " << document.getSize() << " bytes\n"
                  << curve.getFullPathName() << ": " << curve.getSize() << " bytes\n";
    }
    catch (const std::exception& e)
    {
        std::cerr << "phasewright-editor-graphic: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
