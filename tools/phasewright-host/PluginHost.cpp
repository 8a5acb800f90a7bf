/*
 * Loads VST 3 and VST 2.4 plug-in files through JUCE's format manager, describes one instance,
 * moves its state in and out, and runs audio through it. describe collects JUCE's answers, then
 * probes bus layouts and, for a VST 2.4 effect, asks the effect itself for its ids, category and
 * bypass support; format turns that report into `key: value` lines. State goes to a VST 2.4 effect
 * as its raw chunk; for VST 3 it travels inside JUCE's host state XML, base64 in an "IComponent"
 * element, with the VST 2.4-compatible headers cut off when read. vst2Effect and
 * vst3ProgramListNames reach the native interfaces through JUCE's extensions visitor.
 */
#include "tools/phasewright-host/PluginHost.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>
#include <pluginterfaces/vst2.x/aeffectx.h>
#include <pluginterfaces/vst2.x/vstfxstore.h>

#include <cstddef>
#include <cstring>
#include <utility>

namespace host
{
namespace
{

// A null effect (any format but VST 2.4) leaves the report's vst2 fields at their defaults of zero
// and false.
void addVst2Answers (AEffect* effect, PluginReport& report)
{
    if (effect == nullptr)
        return;

    report.vst2UniqueId = effect->uniqueID;
    report.vst2Version = effect->version;
    report.vst2VendorVersion =
        (int) effect->dispatcher (effect, effGetVendorVersion, 0, 0, nullptr, 0.0f);
    report.vst2Category =
        (int) effect->dispatcher (effect, effGetPlugCategory, 0, 0, nullptr, 0.0f);

    // A writable array, because the dispatcher's pointer argument is a non-const void*.
    char bypass[] = "bypass";
    // A can-do answer is positive for yes, zero for unknown and negative for no, so an unknown
    // answer counts as no.
    report.vst2CanBypass = effect->dispatcher (effect, effCanDo, 0, 0, bypass, 0.0f) > 0;
}

int speakerType (juce::AudioChannelSet::ChannelType type)
{
    using Set = juce::AudioChannelSet;
    // Any channel type missing from this table, such as a centre surround, is sent as kSpeakerM.
    static const std::pair<Set::ChannelType, int> speakers[] = {
        { Set::left, kSpeakerL },          { Set::right, kSpeakerR },
        { Set::centre, kSpeakerC },        { Set::LFE, kSpeakerLfe },
        { Set::leftSurround, kSpeakerLs }, { Set::rightSurround, kSpeakerRs },
    };

    for (const auto& [channel, speaker] : speakers)
        if (channel == type)
            return speaker;

    return kSpeakerM;
}

// Mono, stereo and 5.1 get their named arrangement types; every other set is sent as user-defined,
// with the channels' types spelled out.
VstSpeakerArrangement toVstArrangement (const juce::AudioChannelSet& set)
{
    using Set = juce::AudioChannelSet;
    VstSpeakerArrangement arrangement{};
    arrangement.numChannels = set.size();

    if (set == Set::mono())
        arrangement.type = kSpeakerArrMono;
    else if (set == Set::stereo())
        arrangement.type = kSpeakerArrStereo;
    else if (set == Set::create5point1())
        arrangement.type = kSpeakerArr51;
    else
        arrangement.type = kSpeakerArrUserDefined;

    // numChannels keeps the set's full count, but at most kVstSpeakerArrangementSlots speaker
    // entries are filled in.
    for (int i = 0; i < arrangement.numChannels && i < kVstSpeakerArrangementSlots; ++i)
        arrangement.speakers[i].type = speakerType (set.getTypeOfChannel (i));

    return arrangement;
}

// A VST 2.4 plug-in answers a proposed layout only through the speaker-arrangement request;
// JUCE's VST 2.4 hosting merely compares channel counts, so ask the plug-in itself.
bool vst2AcceptsLayout (AEffect& effect, const NamedLayout& layout)
{
    auto input = toVstArrangement (layout.input);
    auto output = toVstArrangement (layout.output);
    // A nonzero answer to the speaker-arrangement request means the effect accepts the pair.
    return effect
               .dispatcher (&effect, effSetSpeakerArrangement, 0, (VstIntPtr) &input, &output, 0.0f)
           != 0;
}

void probeLayouts (juce::AudioPluginInstance& instance, PluginReport& report)
{
    auto* effect = vst2Effect (instance);

    for (const auto& layout : probedLayouts())
    {
        juce::AudioProcessor::BusesLayout buses;
        buses.inputBuses.add (layout.input);
        buses.outputBuses.add (layout.output);

        // Every other format goes through JUCE's own check, with the layout as one input bus and
        // one output bus.
        const auto accepted = effect != nullptr ? vst2AcceptsLayout (*effect, layout)
                                                : instance.checkBusesLayoutSupported (buses);
        (accepted ? report.acceptedLayouts : report.refusedLayouts).add (layout.name);
    }

    // Each probe of a VST 2.4 effect actually sets its arrangement, and the last probed layout is
    // stereo/mono, so the effect is put back to stereo in and out; the answer is ignored.
    if (effect != nullptr)
        vst2AcceptsLayout (
            *effect,
            { "stereo/stereo", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo() });
}

juce::String yesNo (bool value) { return value ? "yes" : "no"; }

const char* const vst3StateTag = "VST3PluginState";
const char* const componentStateTag = "IComponent";

// Reads four bytes at offset; the callers check the block's size before calling.
int bigEndianAt (const juce::MemoryBlock& block, size_t offset)
{
    return (int) juce::ByteOrder::bigEndianInt (static_cast<const char*> (block.getData())
                                                + offset);
}

bool startsWith (const juce::MemoryBlock& block, const char* tag)
{
    // Compares only the first four bytes, so a block shorter than four bytes never matches.
    return block.getSize() >= 4 && std::memcmp (block.getData(), tag, 4) == 0;
}

// A VST 3 plug-in that can replace a VST 2.4 one stores its chunk behind a "VstW" header and
// an fxb bank header; what follows them is the plug-in's own state block.
juce::MemoryBlock withoutVst2CompatibleHeaders (juce::MemoryBlock state)
{
    // Both offsets come from the fxBank struct layout, so they follow the SDK header rather than
    // hard-coded numbers.
    constexpr size_t bankChunkOffset = offsetof (fxBank, content.data.chunk);
    constexpr size_t bankChunkSizeOffset = offsetof (fxBank, content.data.size);

    if (startsWith (state, "VstW") && state.getSize() >= 8)
    {
        // The "VstW" header's length is the big-endian value at byte 4 plus the 8 bytes before it:
        // a value of 8 removes 16 bytes. jmin keeps the removal within the block when that value
        // is too large.
        const auto headerSize = (size_t) bigEndianAt (state, 4) + 8;
        state.removeSection (0, juce::jmin (headerSize, state.getSize()));
    }

    // An fxb bank ("CcnK") holds its chunk size at one offset and the chunk at another; the copy
    // takes the stated size but never more than the bytes left after the chunk offset.
    if (startsWith (state, "CcnK") && state.getSize() >= bankChunkOffset)
    {
        const auto chunkSize = (size_t) bigEndianAt (state, bankChunkSizeOffset);
        state = juce::MemoryBlock (static_cast<const char*> (state.getData()) + bankChunkOffset,
                                   juce::jmin (chunkSize, state.getSize() - bankChunkOffset));
    }

    return state;
}

} // namespace

juce::MemoryBlock getPluginState (juce::AudioPluginInstance& instance)
{
    // The chunk is the effect's own memory; it is copied into the returned block, and a null
    // pointer or a size of zero or less gives an empty block.
    if (auto* effect = vst2Effect (instance))
    {
        void* chunk = nullptr;
        const auto size = effect->dispatcher (effect, effGetChunk, 0, 0, &chunk, 0.0f);
        return chunk != nullptr && size > 0 ? juce::MemoryBlock (chunk, (size_t) size)
                                            : juce::MemoryBlock();
    }

    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);
    const auto xml =
        juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    juce::MemoryBlock component;

    // With no readable XML or no IComponent element, component stays empty and the stripping
    // returns it empty.
    if (xml != nullptr)
        if (auto* element = xml->getChildByName (componentStateTag))
            component.fromBase64Encoding (element->getAllSubText());

    return withoutVst2CompatibleHeaders (component);
}

void setPluginState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state)
{
    if (auto* effect = vst2Effect (instance))
    {
        effect->dispatcher (effect,
                            effSetChunk,
                            0,
                            (VstIntPtr) state.getSize(),
                            const_cast<void*> (state.getData()),
                            0.0f);
        return;
    }

    // Builds the same XML shape that getPluginState reads: a VST3PluginState root with the state
    // as base64 in an IComponent child.
    juce::XmlElement xml (vst3StateTag);
    xml.createNewChildElement (componentStateTag)->addTextElement (state.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (xml, hostState);
    instance.setStateInformation (hostState.getData(), (int) hostState.getSize());
}

// Input and output channel counts are both set to the buffer's channel count. Samples go through a
// separate block buffer, so a last partial block is handled: 1000 samples with a block size of 512
// run as 512, then 488.
void processInBlocks (juce::AudioPluginInstance& instance,
                      juce::AudioBuffer<float>& audio,
                      double sampleRate,
                      int blockSize)
{
    const auto channels = audio.getNumChannels();
    instance.setPlayConfigDetails (channels, channels, sampleRate, blockSize);
    instance.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const auto n = juce::jmin (blockSize, audio.getNumSamples() - start);
        // Shrinks or restores the block to n samples without reallocating; the old contents need
        // not be kept, since they are overwritten next.
        block.setSize (channels, n, false, false, true);

        for (int c = 0; c < channels; ++c)
            block.copyFrom (c, 0, audio, c, start, n);

        // The MIDI buffer stays empty for every block.
        instance.processBlock (block, midi);

        for (int c = 0; c < channels; ++c)
            audio.copyFrom (c, start, block, c, 0, n);
    }
}

juce::StringArray vst3ProgramListNames (juce::AudioPluginInstance& instance)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            // Only a VST 3 instance calls this, so for any other format component stays null and
            // the result is empty.
            component = client.getIComponentPtr();
        }

        Steinberg::Vst::IComponent* component = nullptr;
    };

    Visitor visitor;
    instance.getExtensions (visitor);
    juce::StringArray names;
    Steinberg::Vst::IUnitInfo* units = nullptr;

    // queryInterface adds a reference that the release below gives back; when it fails, the names
    // are still empty.
    if (visitor.component == nullptr
        || visitor.component->queryInterface (Steinberg::Vst::IUnitInfo::iid, (void**) &units)
               != Steinberg::kResultOk
        || units == nullptr)
        return names;

    for (Steinberg::int32 list = 0; list < units->getProgramListCount(); ++list)
    {
        Steinberg::Vst::ProgramListInfo info{};

        // A list whose info cannot be read is skipped, and the names of the other lists are still
        // gathered.
        if (units->getProgramListInfo (list, info) != Steinberg::kResultOk)
            continue;

        for (Steinberg::int32 program = 0; program < info.programCount; ++program)
        {
            Steinberg::Vst::String128 name{};
            // The returned result is not checked, so a program whose name cannot be read adds an
            // empty string.
            units->getProgramName (info.id, program, name);
            names.add (juce::String (juce::CharPointer_UTF16 (
                reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))));
        }
    }

    // Balances the reference that queryInterface took.
    units->release();
    return names;
}

AEffect* vst2Effect (juce::AudioPluginInstance& instance)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVSTClient (const VSTClient& client) override { effect = client.getAEffectPtr(); }

        AEffect* effect = nullptr;
    };

    Visitor visitor;
    instance.getExtensions (visitor);
    return visitor.effect;
}

// The order matters: probeLayouts resets a VST 2.4 effect to stereo after the last entry, which is
// stereo/mono.
std::vector<NamedLayout> probedLayouts()
{
    using Set = juce::AudioChannelSet;
    return { { "mono/mono", Set::mono(), Set::mono() },
             { "stereo/stereo", Set::stereo(), Set::stereo() },
             { "5.1/5.1", Set::create5point1(), Set::create5point1() },
             { "stereo/mono", Set::stereo(), Set::mono() } };
}

// Reads exactly four bytes, so code must point at four or more: "abcd" gives 0x61626364.
int fourCharacterCode (const char* code) { return (int) juce::ByteOrder::bigEndianInt (code); }

PluginHost::PluginHost()
{
    // VST 3 is registered first, so load tries it before VST 2.4 for a file both formats claim.
    formats.addFormat (new juce::VST3PluginFormat());
    formats.addFormat (new juce::VSTPluginFormat());
}

// The first format that claims the file and finds a type in it decides; when creating that
// instance fails, its error is returned and no other format is tried.
std::unique_ptr<juce::AudioPluginInstance> PluginHost::load (const juce::File& pluginFile,
                                                             double sampleRate,
                                                             int blockSize,
                                                             juce::String& errorMessage)
{
    for (auto* format : formats.getFormats())
    {
        if (! format->fileMightContainThisPluginType (pluginFile.getFullPathName()))
            continue;

        juce::OwnedArray<juce::PluginDescription> found;
        format->findAllTypesForFile (found, pluginFile.getFullPathName());

        if (found.isEmpty())
            continue;

        return formats.createPluginInstance (*found.getFirst(),
                                             sampleRate,
                                             blockSize,
                                             errorMessage);
    }

    errorMessage = "no VST 3 or VST 2.4 plug-in found in " + pluginFile.getFullPathName();
    return nullptr;
}

PluginReport PluginHost::describe (juce::AudioPluginInstance& instance)
{
    PluginReport report;
    report.description = instance.getPluginDescription();
    report.formatName = report.description.pluginFormatName;
    report.numInputChannels = instance.getTotalNumInputChannels();
    report.numOutputChannels = instance.getTotalNumOutputChannels();
    report.numPrograms = instance.getNumPrograms();

    for (int i = 0; i < report.numPrograms; ++i)
        report.programNames.add (instance.getProgramName (i));

    report.acceptsMidi = instance.acceptsMidi();
    report.producesMidi = instance.producesMidi();
    report.tailSeconds = instance.getTailLengthSeconds();
    report.latencySamples = instance.getLatencySamples();
    report.hasEditor = instance.hasEditor();

    // Names are cut to 64 characters.
    for (auto* parameter : instance.getParameters())
        report.parameterNames.add (parameter->getName (64));

    // Layouts are probed after the other answers are read.
    probeLayouts (instance, report);

    addVst2Answers (vst2Effect (instance), report);

    return report;
}

juce::String PluginHost::format (const PluginReport& report)
{
    const auto& d = report.description;
    juce::String text;
    auto line = [&text] (const juce::String& key, const juce::String& value)
    { text << key << ": " << value << "\n"; };

    line ("format", report.formatName);
    line ("name", d.name);
    line ("manufacturer", d.manufacturerName);
    line ("version", d.version);
    line ("category", d.category);
    line ("unique id", juce::String::toHexString (d.uniqueId));
    line ("instrument", yesNo (d.isInstrument));
    line ("input channels", juce::String (report.numInputChannels));
    line ("output channels", juce::String (report.numOutputChannels));
    line ("accepted layouts", report.acceptedLayouts.joinIntoString (", "));
    line ("refused layouts", report.refusedLayouts.joinIntoString (", "));
    line ("programs", juce::String (report.numPrograms));
    // Each name is quoted, so a plug-in without programs prints a bare pair of quotes.
    line ("program names", "\"" + report.programNames.joinIntoString ("\", \"") + "\"");
    line ("accepts midi", yesNo (report.acceptsMidi));
    line ("produces midi", yesNo (report.producesMidi));
    line ("tail seconds", juce::String (report.tailSeconds));
    line ("latency samples", juce::String (report.latencySamples));
    line ("has editor", yesNo (report.hasEditor));
    line ("parameters", report.parameterNames.joinIntoString (", "));

    // "VST" is JUCE's format name for VST 2.4, the only format whose vst2 fields are filled in.
    if (report.formatName == "VST")
    {
        line ("vst2 unique id", juce::String (report.vst2UniqueId));
        line ("vst2 version", juce::String (report.vst2Version));
        line ("vst2 vendor version", juce::String (report.vst2VendorVersion));
        line ("vst2 category", juce::String (report.vst2Category));
        line ("vst2 can bypass", yesNo (report.vst2CanBypass));
    }

    return text;
}
} // namespace host
