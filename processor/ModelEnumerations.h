#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <iosfwd>
#include <string>

/** The three settings that choose the impulse response.

    Each value has one text: it is the value written to the state block and a piece of the
    name of the embedded impulse response. The processor stores them as plain integers and may
    hold values outside the enumerators; those are written as the enumeration's out-of-range
    text, which reads back as its fallback value.
*/
enum SpeakerModel : std::int32_t
{
    WRN = 0,
    FNC = 1,
    HRN = 2,
    CRN = 3
};

enum BassModel : std::int32_t
{
    Natural_Bass = 0,
    Linear = 1
};

enum PhaseModel : std::int32_t
{
    Full_Range = 0,
    Linear_500Hz = 1,
    Minimum_Phase = 2
};

std::ostream& operator<< (std::ostream& out, SpeakerModel model);
std::ostream& operator<< (std::ostream& out, BassModel model);
std::ostream& operator<< (std::ostream& out, PhaseModel model);

/** Reads one word and stores the matching value, or the enumeration's fallback for any other
    word (also for none): WRN, Linear and Full_Range. Always stores a value. */
std::istream& operator>> (std::istream& in, SpeakerModel& model);
std::istream& operator>> (std::istream& in, BassModel& model);
std::istream& operator>> (std::istream& in, PhaseModel& model);

template <typename Model>
std::string modelToStdString (Model model);

template <typename Model>
juce::String modelToString (Model model);

template <typename Model>
Model modelFromString (const juce::String& text);

extern template std::string modelToStdString (SpeakerModel);
extern template std::string modelToStdString (BassModel);
extern template std::string modelToStdString (PhaseModel);
extern template juce::String modelToString (SpeakerModel);
extern template juce::String modelToString (BassModel);
extern template juce::String modelToString (PhaseModel);
extern template SpeakerModel modelFromString (const juce::String&);
extern template BassModel modelFromString (const juce::String&);
extern template PhaseModel modelFromString (const juce::String&);
