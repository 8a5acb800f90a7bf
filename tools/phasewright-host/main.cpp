// phasewright-host: loads a built plug-in file the way a host does and reports what it finds.
//
//   phasewright-host describe <plugin file>
//   phasewright-host process <plugin file> [--rate HZ] [--block SAMPLES] [--state JSON]
//                            [--in WAV] [--out WAV]
//   phasewright-host snapshot <plugin file> --out PNG [editor options]
//   phasewright-host click <plugin file> --at X,Y [--at X,Y ...] [editor options]
//
// Editor options: [--rate HZ] [--block SAMPLES] [--state JSON] [--at X,Y ...] [--restore JSON]

#include "tools/phasewright-host/CommonOptions.h"
#include "tools/phasewright-host/Display.h"
#include "tools/phasewright-host/EditorSession.h"
#include "tools/phasewright-host/PluginHost.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>

namespace
{
// Returns 2, the exit code for bad arguments, so callers can return it directly.
int usage()
{
    std::cerr
        << "usage: phasewright-host describe <plugin file>\n"
           "       phasewright-host process <plugin file> [--rate HZ] [--block SAMPLES]\n"
           "                                [--state JSON] [--in WAV] [--out WAV]\n"
           "       phasewright-host snapshot <plugin file> --out PNG [editor options]\n"
           "       phasewright-host click <plugin file> --at X,Y [--at X,Y ...] [editor options]\n"
           "editor options: [--rate HZ] [--block SAMPLES] [--state JSON] [--at X,Y ...]\n"
           "                [--restore JSON]\n"
           "  --state is restored before the editor opens, the clicks (window pixels) follow in\n"
           "  order, --restore is restored while the editor is open; click prints the state\n"
           "  block after all of them, snapshot saves the window as a PNG image.\n";
    return 2;
}

// Defaults of 48 kHz and 512 samples apply when no option changes them; state holds JSON text to
// be handed to the plug-in as a state block.
struct ProcessOptions
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    juce::String state;
    juce::File input;
    juce::File output;
};

// Options come as key/value pairs; keys that parseCommonOption takes are handled there, --in and
// --out are resolved against the working directory, and any other key fails.
bool parseProcessOptions (const juce::StringArray& args, ProcessOptions& options)
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();

    for (int i = 0; i + 1 < args.size(); i += 2)
    {
        const auto& key = args[i];
        const auto& value = args[i + 1];

        if (host::parseCommonOption (key, value, options))
            continue;

        if (key == "--in")
            options.input = cwd.getChildFile (value);
        else if (key == "--out")
            options.output = cwd.getChildFile (value);
        else
            return false;
    }

    // An odd argument count leaves a key without its value, which the loop skips, so it is
    // rejected here; a rate or block size of zero or less also fails.
    return args.size() % 2 == 0 && options.sampleRate > 0.0 && options.blockSize > 0;
}

// Two seconds of stereo test signal: a unit impulse, so the output shows the correction's
// impulse response, and after it white noise at -20 dBFS.
juce::AudioBuffer<float> testSignal (double sampleRate)
{
    // At 48000 Hz this is 96000 samples, with the noise starting at sample 48000 after a second of
    // silence behind the impulse.
    const auto length = (int) (2.0 * sampleRate);
    const auto noiseStart = length / 2;
    juce::AudioBuffer<float> signal (2, length);
    signal.clear();
    // A fixed seed gives the same noise on every run, so outputs can be compared.
    juce::Random random (1);

    for (int c = 0; c < 2; ++c)
    {
        signal.setSample (c, 0, 1.0f);

        for (int n = noiseStart; n < length; ++n)
            signal.setSample (c, n, 0.1f * (2.0f * random.nextFloat() - 1.0f));
    }

    return signal;
}

// The file's sample rate replaces the caller's, and all of its channels and samples are read into
// the buffer.
bool readWav (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
        return false;

    audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    sampleRate = reader->sampleRate;
    return true;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // Deleted first, since a JUCE file output stream appends to an existing file.
    file.deleteFile();
    auto stream = file.createOutputStream();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(),
                             sampleRate,
                             (unsigned) audio.getNumChannels(),
                             32,
                             {},
                             0));

    if (writer == nullptr)
        return false;

    // The writer now owns the stream; when creating the writer fails, stream still owns it and
    // frees it on return.
    stream.release();
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

// The peak is taken over all channels, but the RMS level only over channel 0.
juce::String levels (const juce::AudioBuffer<float>& audio)
{
    return "peak "
           + juce::Decibels::toString (
               juce::Decibels::gainToDecibels (audio.getMagnitude (0, audio.getNumSamples())))
           + ", rms "
           + juce::Decibels::toString (
               juce::Decibels::gainToDecibels (audio.getRMSLevel (0, 0, audio.getNumSamples())));
}

int process (const juce::File& pluginFile, const ProcessOptions& options)
{
    juce::AudioBuffer<float> audio;
    auto sampleRate = options.sampleRate;

    // A file that cannot be read stops here, before a plug-in is loaded.
    if (options.input != juce::File() && ! readWav (options.input, audio, sampleRate))
    {
        std::cerr << "could not read " << options.input.getFullPathName() << "\n";
        return 1;
    }

    // Without an input file, the test signal is generated at the rate given by the options.
    if (options.input == juce::File())
        audio = testSignal (sampleRate);

    host::PluginHost pluginHost;
    juce::String error;
    // The instance is loaded at the input file's rate when there is one, so the plug-in runs at
    // the audio's own rate.
    auto instance = pluginHost.load (pluginFile, sampleRate, options.blockSize, error);

    if (instance == nullptr)
    {
        std::cerr << "could not load " << pluginFile.getFullPathName() << ": " << error << "\n";
        return 1;
    }

    // The JSON text's UTF-8 bytes are the state block, handed over before any processing.
    if (options.state.isNotEmpty())
        host::setPluginState (
            *instance,
            juce::MemoryBlock (options.state.toRawUTF8(), options.state.getNumBytesAsUTF8()));

    std::cout << "plug-in: " << instance->getName() << " ("
              << instance->getPluginDescription().pluginFormatName << ")\n"
              << "sample rate: " << sampleRate << " Hz, block size: " << options.blockSize << "\n"
              << "input: "
              << (options.input == juce::File() ? juce::String ("generated impulse and noise")
                                                : options.input.getFullPathName())
              << ", " << audio.getNumChannels() << " channels, " << audio.getNumSamples()
              << " samples, " << levels (audio) << "\n";

    host::processInBlocks (*instance, audio, sampleRate, options.blockSize);

    // The state block is printed as text, read after the audio has run through.
    std::cout << "state: " << host::getPluginState (*instance).toString() << "\n"
              << "output: " << levels (audio) << "\n";

    if (options.output != juce::File())
    {
        if (! writeWav (options.output, audio, sampleRate))
        {
            std::cerr << "could not write " << options.output.getFullPathName() << "\n";
            return 1;
        }

        std::cout << "written: " << options.output.getFullPathName() << "\n";
    }

    return 0;
}

// Describing uses a fixed 48 kHz and 512 samples, as nothing is processed.
int describe (const juce::File& pluginFile)
{
    host::PluginHost pluginHost;
    juce::String error;
    auto instance = pluginHost.load (pluginFile, 48000.0, 512, error);

    if (instance == nullptr)
    {
        std::cerr << "could not load " << pluginFile.getFullPathName() << ": " << error << "\n";
        return 1;
    }

    std::cout << "file: " << pluginFile.getFullPathName() << "\n"
              << host::PluginHost::format (host::PluginHost::describe (*instance));
    return 0;
}

int runEditor (const juce::String& command,
               const juce::File& pluginFile,
               const juce::StringArray& args)
{
    host::EditorSessionOptions options;
    juce::File output;
    juce::StringArray editorArgs;

    // --out is taken out here and every other pair goes to the editor-session parser, in order.
    for (int i = 0; i + 1 < args.size(); i += 2)
    {
        if (args[i] == "--out")
        {
            output = juce::File::getCurrentWorkingDirectory().getChildFile (args[i + 1]);
            continue;
        }

        editorArgs.add (args[i]);
        editorArgs.add (args[i + 1]);
    }

    const auto wantsSnapshot = command == "snapshot";

    // A snapshot needs an output file and a click run needs at least one click; anything else
    // prints the usage.
    if (args.size() % 2 != 0 || ! host::parseEditorSessionOptions (editorArgs, options)
        || (wantsSnapshot && output == juce::File())
        || (! wantsSnapshot && options.clicks.isEmpty()))
        return usage();

    host::PluginHost pluginHost;
    juce::String error;
    auto instance = pluginHost.load (pluginFile, options.sampleRate, options.blockSize, error);

    if (instance == nullptr)
    {
        std::cerr << "could not load " << pluginFile.getFullPathName() << ": " << error << "\n";
        return 1;
    }

    const auto result = host::runEditorSession (*instance, options);

    // The session could not open an editor, either because the plug-in gave none or because no X
    // server was reachable.
    if (! result.opened)
    {
        std::cerr << "could not open the editor of " << pluginFile.getFullPathName()
                  << " (is DISPLAY set?)\n";
        return 1;
    }

    std::cout << "state: " << result.state.toString() << "\n";

    if (wantsSnapshot)
    {
        if (! host::writePng (result.image, output))
        {
            std::cerr << "could not write " << output.getFullPathName() << "\n";
            return 1;
        }

        std::cout << "written: " << output.getFullPathName() << "\n";
    }

    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // The display is prepared before the JUCE GUI initialiser, which the editor window requires.
    host::prepareDisplay();
    juce::ScopedJuceInitialiser_GUI juce;

    if (argc < 3)
        return usage();

    const juce::String command (argv[1]);
    // The plug-in path, like every other path, is resolved against the working directory.
    const auto pluginFile = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
    juce::StringArray args;

    for (int i = 3; i < argc; ++i)
        args.add (argv[i]);

    if (command == "describe")
        return describe (pluginFile);

    if (command == "process")
    {
        ProcessOptions options;
        return parseProcessOptions (args, options) ? process (pluginFile, options) : usage();
    }

    if (command == "snapshot" || command == "click")
        return runEditor (command, pluginFile, args);

    return usage();
}
