// Writes the knob, title-bar button and tick artwork of the utility look and feel as C++ source.
#include "tools/knob-artwork/ArtworkDesign.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: phasewright-knob-artwork <output .cpp>\n";
        return 2;
    }

    const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (! output.replaceWithText (artwork_design::generateArtworkSource(), false, false, "\n"))
    {
        std::cerr << "cannot write " << output.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}
