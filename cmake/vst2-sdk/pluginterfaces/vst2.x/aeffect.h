/*
    VST 2.4 declarations for building and hosting VST 2.4 plug-ins, on top of Debian's free FST
    headers.

    Two of FST's declarations are shorter than what the VST 2.4 calling convention hands over,
    so they are declared here with their full size, and two requests that FST gives placeholder
    numbers are given their real ones; everything else is FST's:
    - the speaker arrangement, which FST declares with a flexible array of speakers while hosts
      (JUCE's hosting code among them) allocate room for eight;
    - the pin properties, which end in 48 reserved bytes that FST leaves out. JUCE's plug-in
      wrapper writes a label's terminating zero one byte past the short label, into that
      reserve, so a host using FST's size would have its stack overwritten;
    - the host's bypass request and its tail-size request. With FST's placeholders neither
      reaches JUCE's wrapper, which still answers canDo ("bypass") with yes: a host trusting
      that answer would send its bypass to a plug-in that ignores it, and a host asking for the
      tail would be told there is none and could cut the correction off a render.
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
#define effSetBypass fstPlaceholderSetBypass
#define effGetTailSize fstPlaceholderGetTailSize
#include <pluginterfaces/fst/fst.h>
#undef effGetTailSize
#undef effSetBypass
#undef VstPinProperties
#undef VstSpeakerArrangement

#ifndef ZELK_VST2_FULL_SIZE_DECLARATIONS
    #define ZELK_VST2_FULL_SIZE_DECLARATIONS 1
enum
{
    kVstSpeakerArrangementSlots = 8,
    kVstPinPropertiesReserve = 48
};

/* The opcode numbers as free VST 2.4-compatible headers document them: Xaymar's clean-room
   vst2sdk (include/vst.h, BSD-3-Clause: VST_EFFECT_OPCODE_BYPASS = 0x2C,
   VST_EFFECT_OPCODE_TAIL_SAMPLES = 0x34) and Carla's VeSTige supplement
   (source/utils/CarlaVstUtils.hpp, GPL-2.0-or-later: effSetBypass 44, effGetTailSize 52). */
enum
{
    effSetBypass = 44,  // value: 1 bypass on, 0 off
    effGetTailSize = 52 // returns the tail in samples; 0 means "not known", 1 "no tail"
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
