/*
 * Guards the generated knob artwork in two ways: the committed source text must equal what the
 * designer tool produces now, and each path block in it must load back into exactly the designed
 * path. The text check catches a stale commit; the path check catches a loader or encoder that
 * misreads blocks.
 */
#include "tools/knob-artwork/ArtworkDesign.h"
#include "util/LookAndFeelArtwork.h"

#include <gtest/gtest.h>

TEST (KnobArtwork, CommittedSourceIsWhatTheDesignerMakes)
{
    // PHASEWRIGHT_SOURCE_DIR is a compile-time macro, so the test reads the file in the source
    // tree on disk.
    const juce::File committed (juce::String (PHASEWRIGHT_SOURCE_DIR)
                                + "/util/LookAndFeelArtwork.cpp");
    ASSERT_TRUE (committed.existsAsFile());
    // Whole-string equality, so even whitespace differences fail.
    EXPECT_TRUE (committed.loadFileAsString() == artwork_design::generateArtworkSource())
        << "run the phasewright_regenerate_knob_artwork target and commit "
           "util/LookAndFeelArtwork.cpp";
}

TEST (KnobArtwork, BlocksReadBackAsTheDesignedPaths)
{
    const auto designed = artwork_design::designKnobPaths();
    // The counts must agree before both arrays are indexed with the same i.
    ASSERT_EQ ((int) designed.size(), ux::artwork::knobPathCount);
    for (int i = 0; i < ux::artwork::knobPathCount; ++i)
    {
        const auto loaded =
            ux::artwork::makePath (ux::artwork::knobPaths[i].data, ux::artwork::knobPaths[i].size);
        EXPECT_TRUE (loaded == designed[(size_t) i].path) << designed[(size_t) i].name;
        // Every knob path must fit the 48-unit square the design is drawn in.
        EXPECT_TRUE (
            juce::Rectangle<float> (0.0f, 0.0f, 48.0f, 48.0f).contains (loaded.getBounds()))
            << designed[(size_t) i].name;
    }
    EXPECT_EQ ((int) artwork_design::designKnobGradients().size(), ux::artwork::knobGradientCount);

    // The button layers share one square; the tick spans the same square.
    const auto rim =
        ux::artwork::makePath (ux::artwork::buttonLayer1Data, ux::artwork::buttonLayer1DataSize);
    const auto tick =
        ux::artwork::makePath (ux::artwork::tickShapeData, ux::artwork::tickShapeDataSize);
    // Rim and tick must have equal bounds, while layers 2 and 3 only need to fit inside the rim.
    EXPECT_EQ (rim.getBounds(), tick.getBounds());
    for (const auto& layer :
         { std::pair (ux::artwork::buttonLayer2Data, ux::artwork::buttonLayer2DataSize),
           std::pair (ux::artwork::buttonLayer3Data, ux::artwork::buttonLayer3DataSize) })
        EXPECT_TRUE (rim.getBounds().contains (
            ux::artwork::makePath (layer.first, layer.second).getBounds()));
}
