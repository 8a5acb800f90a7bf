// Choosing and reading the embedded impulse response that the model settings name.

#include "processor/EmbeddedResources.h"
#include "processor/PhasewrightAudioProcessor.h"
#include "util/Audio_format_manager.h"

#include <iostream>
#include <sstream>

ImpulseResponse PhasewrightAudioProcessor::loadInternalIR()
{
    std::stringstream name;
    // The name joins the three model texts, e.g. speaker WRN, bass Natural_Bass and phase
    // Full_Range give "WRN_Natural_Bass_Full_Range_wav"; an out-of-range value writes an UNKNOWN_
    // text, so no resource has that name.
    name << static_cast<SpeakerModel> (speakerModel.load()) << "_"
         << static_cast<BassModel> (bassModel.load()) << "_"
         << static_cast<PhaseModel> (phaseModel.load()) << "_wav";

    {
        const juce::ScopedLock lock (irNameLock);
        currentIRName = juce::String (name.str());
    }

    int size = 0;
    const auto* data = EmbeddedResources::getResource (currentIRName.toRawUTF8(), size);

    if (data == nullptr || size <= 0)
    {
        std::cerr << "Failed to load internal IR named " << currentIRName << std::endl;
        // An empty ImpulseResponse stands for the failure: it has no channels and a rate of 0, so
        // isEmpty() holds for it.
        return {};
    }

    // The stream reads the embedded block in place without copying it, because the last argument
    // is false; the block stays valid while the module is loaded.
    auto stream =
        std::make_unique<juce::MemoryInputStream> (data, static_cast<std::size_t> (size), false);
    std::unique_ptr<juce::AudioFormatReader> reader (
        ux::Audio_format_manager::getInstance()->createReaderFor (std::move (stream)));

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
    // Reads length samples from reader position 0 into the buffer's one channel; only the reader's
    // left channel is used.
    reader->read (&ir.buffer, 0, length, 0, true, false);
    ir.sampleRate = reader->sampleRate;
    return ir;
}
