// Choosing and reading the embedded impulse response that the model settings name.

#include "processor/EmbeddedResources.h"
#include "processor/PhasewrightAudioProcessor.h"
#include "util/Audio_format_manager.h"

#include <iostream>
#include <sstream>

namespace
{
/** A reader of the embedded resource `name`, or null when there is no such resource or it is
    not audio the format manager reads. Sets `found` to whether the resource exists. */
std::unique_ptr<juce::AudioFormatReader> readerForResource (const juce::String& name, bool& found)
{
    int size = 0;
    const auto* data = EmbeddedResources::getResource (name.toRawUTF8(), size);
    // Found means a non-null block with a positive byte count; getResource gives null and 0 for an
    // unknown name.
    found = data != nullptr && size > 0;

    if (! found)
        return nullptr;

    // The stream reads the embedded block in place without copying it; the block stays valid for
    // as long as the module is loaded.
    auto stream =
        std::make_unique<juce::MemoryInputStream> (data, static_cast<std::size_t> (size), false);
    return std::unique_ptr<juce::AudioFormatReader> (
        ux::Audio_format_manager::getInstance()->createReaderFor (std::move (stream)));
}
} // namespace

juce::String PhasewrightAudioProcessor::nameOfChosenIR() const
{
    std::stringstream name;
    // E.g. speaker HRN, bass Linear and phase Minimum_Phase give "HRN_Linear_Minimum_Phase_wav";
    // an out-of-range value gives an UNKNOWN_ text and so a name with no resource.
    name << static_cast<SpeakerModel> (speakerModel.load()) << "_"
         << static_cast<BassModel> (bassModel.load()) << "_"
         << static_cast<PhaseModel> (phaseModel.load()) << "_wav";
    return juce::String (name.str());
}

double PhasewrightAudioProcessor::durationOfChosenIR() const
{
    bool found = false;
    // Only the reader's length and rate are used: e.g. 48000 samples at 48000 Hz give 1.0 second,
    // and 0 when there is no reader or no positive rate.
    const auto reader = readerForResource (nameOfChosenIR(), found);
    return reader != nullptr && reader->sampleRate > 0.0
               ? static_cast<double> (reader->lengthInSamples) / reader->sampleRate
               : 0.0;
}

ImpulseResponse PhasewrightAudioProcessor::loadInternalIR()
{
    {
        const juce::ScopedLock lock (irNameLock);
        currentIRName = nameOfChosenIR();
    }

    bool found = false;
    const auto reader = readerForResource (currentIRName, found);

    // The found flag tells a missing resource from an unreadable one, so each logs its own
    // message; both return an empty response.
    if (! found)
    {
        std::cerr << "Failed to load internal IR named " << currentIRName << std::endl;
        return {};
    }

    if (reader == nullptr)
    {
        std::cerr << "failed to create wav reader for IR " << currentIRName << "." << std::endl;
        return {};
    }

    std::clog << "loaded IR " << currentIRName << ", lengh: " << reader->lengthInSamples
              << " samples" << std::endl;

    const auto length = static_cast<int> (reader->lengthInSamples);
    ImpulseResponse ir;
    ir.buffer.setSize (1, length);
    reader->read (&ir.buffer, 0, length, 0, true, false);
    ir.sampleRate = reader->sampleRate;
    return ir;
}
