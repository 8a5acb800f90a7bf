/*
 * Converts the three model enumerations to and from their texts, with one table per enumeration.
 * Writing looks up a value's text by its index, or gives the out-of-range text. Reading takes one
 * whitespace-delimited word, searches the table in order and stores the fallback when nothing
 * matches. The string helpers are built on these stream operators. An enumerator written by
 * modelToString reads back unchanged through modelFromString, and any other stored value reads
 * back as the fallback.
 */
#include "processor/ModelEnumerations.h"

#include <array>
#include <istream>
#include <ostream>
#include <sstream>
#include <string_view>

namespace
{
/** The texts of one enumeration: one per enumerator, in value order, the text written for a
    value outside them, and the value that any unknown text reads as. */
template <typename Model, std::size_t count>
struct ModelTexts
{
    std::array<std::string_view, count> texts;
    std::string_view outOfRange;
    Model fallback;

    std::string_view textOf (Model model) const
    {
        // The signed index lets one comparison reject both ends; e.g. a stored speaker value of 7
        // or -1 writes UNKNOWN_SPEAKER_MODEL.
        const auto index = static_cast<std::int32_t> (model);
        return index >= 0 && index < static_cast<std::int32_t> (count)
                   ? texts[static_cast<std::size_t> (index)]
                   : outOfRange;
    }

    Model valueOf (const std::string& word) const
    {
        // Matching is exact and case-sensitive, and the match's index is taken as its value, which
        // holds because the texts are in value order.
        for (std::size_t i = 0; i < count; ++i)
            if (texts[i] == word)
                return static_cast<Model> (i);

        return fallback;
    }
};

constexpr ModelTexts<SpeakerModel, 4> speakerTexts{ { "WRN", "FNC", "HRN", "CRN" },
                                                    "UNKNOWN_SPEAKER_MODEL",
                                                    WRN };

// The bass model falls back to its second value: a project that names an unknown bass model
// gets the fully corrected one.
constexpr ModelTexts<BassModel, 2> bassTexts{ { "Natural_Bass", "Linear" },
                                              "UNKNOWN_BASS_MODEL",
                                              Linear };

constexpr ModelTexts<PhaseModel, 3> phaseTexts{ { "Full_Range", "Linear_500Hz", "Minimum_Phase" },
                                                "UNKNOWN_PHASE_MODEL",
                                                Full_Range };

template <typename Model, typename Texts>
std::istream& readModel (std::istream& in, Model& model, const Texts& texts)
{
    std::string word;
    in >> word;
    // When extraction fails the word stays empty and matches no text, so the fallback is stored;
    // the stream keeps the failbit that extraction set.
    model = texts.valueOf (word);
    return in;
}
} // namespace

std::ostream& operator<< (std::ostream& out, SpeakerModel model)
{
    return out << speakerTexts.textOf (model);
}

std::ostream& operator<< (std::ostream& out, BassModel model)
{
    return out << bassTexts.textOf (model);
}

std::ostream& operator<< (std::ostream& out, PhaseModel model)
{
    return out << phaseTexts.textOf (model);
}

std::istream& operator>> (std::istream& in, SpeakerModel& model)
{
    return readModel (in, model, speakerTexts);
}

std::istream& operator>> (std::istream& in, BassModel& model)
{
    return readModel (in, model, bassTexts);
}

std::istream& operator>> (std::istream& in, PhaseModel& model)
{
    return readModel (in, model, phaseTexts);
}

template <typename Model>
std::string modelToStdString (Model model)
{
    std::stringstream stream;
    stream << model;
    return stream.str();
}

template <typename Model>
juce::String modelToString (Model model)
{
    return juce::String (modelToStdString (model));
}

template <typename Model>
Model modelFromString (const juce::String& text)
{
    std::stringstream stream (text.toStdString());
    // Model{} is the value 0, but readModel always overwrites it.
    Model model{};
    stream >> model;
    return model;
}

// These explicit instantiations match the extern declarations, so other files use these
// definitions instead of instantiating their own.
template std::string modelToStdString (SpeakerModel);
template std::string modelToStdString (BassModel);
template std::string modelToStdString (PhaseModel);
template juce::String modelToString (SpeakerModel);
template juce::String modelToString (BassModel);
template juce::String modelToString (PhaseModel);
template SpeakerModel modelFromString (const juce::String&);
template BassModel modelFromString (const juce::String&);
template PhaseModel modelFromString (const juce::String&);
