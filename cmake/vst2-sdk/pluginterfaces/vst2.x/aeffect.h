/*
    VST 2.4 declarations for building and hosting VST 2.4 plug-ins, on top of Debian's free FST
    headers.

    FST declares the speaker arrangement with a flexible array of speakers, while the VST 2.4
    calling convention (and JUCE's hosting code, which allocates it by value) gives it room for
    eight. Using FST's declaration makes a host write past the end of a heap block, so the
    arrangement is declared here with its eight slots; everything else is FST's.
*/
#pragma once

#ifndef FST2VST
 #define FST2VST 1
#endif

// FST marks the constants whose values it could not establish as deprecated; JUCE names all of
// them in its tables, which would bury every real warning. The README lists what they cost.
#ifndef FST_DONT_DEPRECATE_UNKNOWN
 #define FST_DONT_DEPRECATE_UNKNOWN 1
#endif

#define VstSpeakerArrangement FstFlexibleSpeakerArrangement
#include <pluginterfaces/fst/fst.h>
#undef VstSpeakerArrangement

#ifndef ZELK_VST2_SPEAKER_ARRANGEMENT_DECLARED
 #define ZELK_VST2_SPEAKER_ARRANGEMENT_DECLARED 1
enum
{
    kVstSpeakerArrangementSlots = 8
};

struct VstSpeakerArrangement
{
    t_fstInt32 type;
    t_fstInt32 numChannels;
    VstSpeakerProperties speakers[kVstSpeakerArrangementSlots];
};
#endif
