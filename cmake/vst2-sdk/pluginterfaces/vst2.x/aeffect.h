/*
    VST 2.4 declarations for building and hosting VST 2.4 plug-ins, on top of Debian's free FST
    headers.

    Two of FST's declarations are shorter than what the VST 2.4 calling convention hands over,
    so they are declared here with their full size; everything else is FST's:
    - the speaker arrangement, which FST declares with a flexible array of speakers while hosts
      (JUCE's hosting code among them) allocate room for eight;
    - the pin properties, which end in 48 reserved bytes that FST leaves out. JUCE's plug-in
      wrapper writes a label's terminating zero one byte past the short label, into that
      reserve, so a host using FST's size would have its stack overwritten.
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
#define VstPinProperties FstShortPinProperties
#include <pluginterfaces/fst/fst.h>
#undef VstPinProperties
#undef VstSpeakerArrangement

#ifndef ZELK_VST2_FULL_SIZE_DECLARATIONS
    #define ZELK_VST2_FULL_SIZE_DECLARATIONS 1
enum
{
    kVstSpeakerArrangementSlots = 8,
    kVstPinPropertiesReserve = 48
};

struct VstSpeakerArrangement
{
    t_fstInt32 type;
    t_fstInt32 numChannels;
    VstSpeakerProperties speakers[kVstSpeakerArrangementSlots];
};

struct VstPinProperties
{
    char label[kVstMaxLabelLen];
    t_fstInt32 flags;
    t_fstInt32 arrangementType;
    char shortLabel[kVstMaxShortLabelLen];
    char future[kVstPinPropertiesReserve];
};
#endif
