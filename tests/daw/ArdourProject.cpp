/*
 * Drives Ardour's command-line programs against a throwaway project to test the built plug-in
 * inside a real host. create scans the plug-in and runs a Lua script that makes the session;
 * placeClips and setSavedPluginState then edit the saved .ardour XML as text; reopenAndSave and
 * exportMaster hand it back to Ardour. Every program goes through run, which isolates Ardour's
 * settings under the temporary root and enforces a deadline, and the steps that Ardour sometimes
 * fails on its own are retried. The session file on disk is the only state passed between these
 * steps, so they must come in that order, after create.
 */
#include "ArdourProject.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace daw_test
{
// setSavedPluginState tells the formats apart by luaType, so only "VST3" gets the preset wrapper.
const Plugin_format vst3{ "VST3", "VST3", PHASEWRIGHT_VST3_FILE, ARDOUR_VST3_SCANNER };
const Plugin_format vst2{ "VST", "LXVST", PHASEWRIGHT_VST_FILE, ARDOUR_VST_SCANNER };

namespace
{
const juce::String sessionName = "phasewright";
const juce::String trackName = "Phasewright";
const juce::String pluginName = "Zelk Phasewright";
const juce::String doneMarker = "PHASEWRIGHT-DONE";
const juce::String channelsMarker = "PHASEWRIGHT-CHANNELS";

// A run takes a few seconds; Ardour's export now and then hangs instead of finishing.
constexpr int ardourTimeoutMs = 60 * 1000;
// Each attempt gets its own deadline, so a hung export costs at most 4 × 30 s before the test
// fails.
constexpr int exportTimeoutMs = 30 * 1000;
constexpr int exportAttempts = 4;
constexpr int ardourAttempts = 3;

// Ardour 7.2 and later keep timeline positions in "superclock" ticks of this rate, written
// with an "a" for audio time.
constexpr juce::int64 superclockRate = 282240000;
// placeClips numbers its sources, regions and location from here upward: each clip takes three ids
// and the location one more, so two clips use 900000 to 900005 and the location 900006.
constexpr juce::int64 firstOwnId = 900000;

juce::String luaString (const juce::String& text)
{
    // Only double quotes are escaped, which is enough for the file paths and fixed names this file
    // passes in.
    return "\"" + text.replace ("\"", "\\\"") + "\"";
}

juce::String quoted (const juce::String& text)
{
    // The ampersand is replaced first; otherwise the '&' of "&quot;" and "&lt;" would be escaped a
    // second time.
    return text.replace ("&", "&amp;").replace ("\"", "&quot;").replace ("<", "&lt;");
}

juce::String audioTime (juce::int64 samples, int sampleRate)
{
    // Dividing first keeps the product small and is exact at the rates the tests use: 6400 ticks
    // per sample at 44100 and 2940 at 96000, so 4410 samples at 44100 give "a28224000".
    return "a" + juce::String (samples * (superclockRate / sampleRate));
}

// Ardour keeps a VST 3 plug-in's state in the layout of a .vstpreset file: a header naming the
// class, the component state, and a list of the chunks in the file.
juce::MemoryBlock vst3PresetChunk (const juce::MemoryBlock& previous, const std::string& state)
{
    // Four bytes of "VST3", a 4-byte version, the 32-byte class id and the 8-byte offset of the
    // chunk list add up to these 48 bytes, where the state begins.
    constexpr size_t headerSize = 48;
    constexpr size_t classIdOffset = 8;
    constexpr size_t classIdSize = 32;
    constexpr juce::int32 presetVersion = 1;

    juce::MemoryOutputStream out;
    out.write ("VST3", 4);
    out.writeInt (presetVersion);
    // previous must be a chunk in this same layout; only its class id is kept, so Ardour still
    // matches the state to the plug-in.
    out.write (static_cast<const char*> (previous.getData()) + classIdOffset, classIdSize);
    // The chunk list follows directly after the state, so its offset is the header plus the
    // state's length.
    out.writeInt64 ((juce::int64) (headerSize + state.size()));
    out.write (state.data(), state.size());
    out.write ("List", 4);
    out.writeInt (1);
    out.write ("Comp", 4);
    out.writeInt64 ((juce::int64) headerSize);
    out.writeInt64 ((juce::int64) state.size());
    return out.getMemoryBlock();
}

juce::MemoryBlock fromBase64 (const juce::String& text)
{
    juce::MemoryOutputStream out;
    // The chunk text between the XML tags may carry whitespace or line breaks around the Base64.
    juce::Base64::convertFromBase64 (out, text.trim());
    return out.getMemoryBlock();
}
} // namespace

Ardour_project::Ardour_project (const Plugin_format& f, int rate)
    : format (f), sampleRate (rate), root (juce::File::createTempFile ("phasewright-ardour"))
{
    // createTempFile only picks an unused name; making it a folder here gives every project its
    // own root, which the destructor removes with everything in it.
    root.createDirectory();
    sessionFolder = root.getChildFile ("project");
}

Ardour_project::~Ardour_project() { root.deleteRecursively(); }

Run_result Ardour_project::run (const juce::StringArray& command, int timeoutMs) const
{
    const auto home = root.getChildFile ("home");
    const auto pluginFolder = juce::File (format.path).getParentDirectory().getFullPathName();

    // HOME and the XDG folders point inside root, so each project starts with an empty
    // configuration and plug-in cache of its own.
    juce::StringArray line{ "env",
                            "HOME=" + home.getFullPathName(),
                            "XDG_CONFIG_HOME=" + home.getChildFile (".config").getFullPathName(),
                            "XDG_CACHE_HOME=" + home.getChildFile (".cache").getFullPathName(),
                            "XDG_DATA_HOME=" + home.getChildFile (".local/share").getFullPathName(),
                            "VST3_PATH=" + pluginFolder,
                            "LXVST_PATH=" + pluginFolder,
                            "LD_LIBRARY_PATH=" ARDOUR_LIBRARY_FOLDER };
    line.addArray (command);

    // The output goes to a file rather than a pipe: reading a pipe blocks while a hung
    // Ardour writes nothing, and the deadline must still be seen.
    const auto log = root.getChildFile ("ardour.log");
    log.deleteFile();
    // sh takes the first word after the script as $0 and the rest as $@; exec then replaces the
    // shell, so the process polled and killed is env and the program it runs, not a wrapper shell.
    juce::StringArray shell{ "/bin/sh",
                             "-c",
                             "exec \"$0\" \"$@\" > \"" + log.getFullPathName() + "\" 2>&1" };
    shell.addArray (line);

    juce::ChildProcess process;
    Run_result result;

    // Stream flags of 0 capture nothing, since all output goes to the log file.
    if (! process.start (shell, 0))
    {
        result.output = "could not start " + command.joinIntoString (" ");
        return result;
    }

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (process.isRunning() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (20);

    juce::String note;

    if (process.isRunning())
    {
        process.kill();
        note << "\n(killed after " << timeoutMs / 1000 << " s)";
    }
    else
    {
        // A killed run keeps the exit code of -1, which callers read as a failure.
        result.exitCode = (int) process.getExitCode();
    }

    result.output = log.loadFileAsString() + note;
    return result;
}

bool Ardour_project::runLua (const juce::String& script,
                             const std::function<void()>& beforeEachAttempt)
{
    const auto file = root.getChildFile ("script.lua");
    // The marker is printed only once every line before it has run, since a failed assert stops
    // the script; runLua therefore judges success by the output, not by the exit code.
    file.replaceWithText (script + "\nprint (" + luaString (doneMarker) + ")\n");
    Run_result result;
    juce::String failures;

    // Ardour now and then dies on its own while it sets up or tears down a session.
    for (int attempt = 1; attempt <= ardourAttempts; ++attempt)
    {
        // Lets the caller put the files back as they were, so a half-finished attempt cannot spoil
        // the next one.
        beforeEachAttempt();
        result = run ({ ARDOUR_LUA, file.getFullPathName() }, ardourTimeoutMs);

        if (result.output.contains (doneMarker))
            break;

        failures << "attempt " << attempt << ": exit code " << result.exitCode << "\n"
                 << result.output.getLastCharacters (2000) << "\n";
    }

    if (! result.output.contains (doneMarker))
    {
        ADD_FAILURE() << "Ardour's Lua host did not finish the script:\n" << failures;
        return false;
    }

    // The create script prints a line such as "PHASEWRIGHT-CHANNELS 2 2"; taking the text after
    // the marker up to the line end and trimming leaves "2 2", read as 2 inputs and 2 outputs.
    // Without the line, the previous counts stay.
    const auto channels = result.output.fromFirstOccurrenceOf (channelsMarker, false, false)
                              .upToFirstOccurrenceOf ("\n", false, false)
                              .trim();

    if (channels.isNotEmpty())
    {
        configuredInputs = channels.upToFirstOccurrenceOf (" ", false, false).getIntValue();
        configuredOutputs = channels.fromFirstOccurrenceOf (" ", false, false).getIntValue();
    }

    return true;
}

bool Ardour_project::create()
{
    // An empty path means the build did not find Ardour, and nothing below could run.
    if (juce::String (ARDOUR_LUA).isEmpty() || juce::String (format.scanner).isEmpty())
    {
        ADD_FAILURE() << "Ardour 7 is not installed (scripts/install-deps installs it)";
        return false;
    }

    // Ardour lists only plug-ins its scanner has indexed into the cache.
    const auto scan = run ({ format.scanner, "--force", format.path }, ardourTimeoutMs);

    // Both are required: a zero exit with no "Found Plugin" line means nothing was added to the
    // cache.
    if (scan.exitCode != 0 || ! scan.output.contains ("Found Plugin"))
    {
        ADD_FAILURE() << "Ardour's scanner did not index " << format.path << ":\n" << scan.output;
        return false;
    }

    // %type% is inserted bare rather than as a Lua string because it completes the name
    // ARDOUR.PluginType.<type>.
    const auto script = juce::String (R"lua(
AudioEngine:set_backend ("None (Dummy)", "", "")
assert (create_session (%folder%, %session%, %rate%), "no session")
local tracks = Session:new_audio_track (2, 2, nil, 1, %track%,
    ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
local plugin = ARDOUR.LuaAPI.new_plugin (Session, %plugin%, ARDOUR.PluginType.%type%, "")
assert (not plugin:isnil (), "Ardour does not know the plug-in")
tracks:front ():add_processor_by_index (plugin, 0, nil, true)
local insert = plugin:to_insert ()
print (%channels% .. " " .. insert:input_streams ():n_audio () .. " "
    .. insert:output_streams ():n_audio ())
Session:save_state ("", false, false, false, false, false)
close_session ()
)lua")
                            .replace ("%folder%", luaString (sessionFolder.getFullPathName()))
                            .replace ("%session%", luaString (sessionName))
                            .replace ("%rate%", juce::String (sampleRate))
                            .replace ("%track%", luaString (trackName))
                            .replace ("%plugin%", luaString (pluginName))
                            .replace ("%type%", format.luaType)
                            .replace ("%channels%", luaString (channelsMarker));

    // A folder left by a failed attempt is removed first so that create_session starts from
    // nothing; success also needs the saved .ardour file.
    return runLua (script, [this] { sessionFolder.deleteRecursively(); })
           && sessionFile().existsAsFile();
}

bool Ardour_project::reopenAndSave()
{
    const auto script = juce::String (R"lua(
AudioEngine:set_backend ("None (Dummy)", "", "")
assert (load_session (%folder%, %session%), "the project does not load")
Session:save_state ("", false, false, false, false, false)
close_session ()
)lua")
                            .replace ("%folder%", luaString (sessionFolder.getFullPathName()))
                            .replace ("%session%", luaString (sessionName));
    // Read before any attempt, so every retry reopens the project exactly as the test left it.
    const auto saved = readSession();
    return runLua (script, [this, saved] { writeSession (saved); });
}

std::pair<int, int> Ardour_project::pluginChannels() const
{
    return { configuredInputs, configuredOutputs };
}

juce::File Ardour_project::sessionFile() const
{
    return sessionFolder.getChildFile (sessionName + ".ardour");
}

juce::String Ardour_project::readSession() const { return sessionFile().loadFileAsString(); }

void Ardour_project::writeSession (const juce::String& text) const
{
    // ASSERT_TRUE returns only from this function; the caller goes on, and the failure is recorded
    // in the current test.
    ASSERT_TRUE (sessionFile().replaceWithText (text));
}

void Ardour_project::placeClips (const std::vector<Clip>& clips, int length)
{
    auto session = readSession();
    juce::String sources, regions;
    auto id = firstOwnId;

    for (const auto& clip : clips)
    {
        const auto name = quoted (clip.file.getFullPathName());
        const auto left = id++;
        const auto right = id++;

        // Each stereo clip becomes two sources naming the same file, one for each channel, which
        // the region then joins as source-0 and source-1.
        for (const auto& [source, channel] : { std::pair{ left, 0 }, std::pair{ right, 1 } })
            sources << "    <Source name=\"" << name << "\" type=\"audio\" flags=\"\" id=\""
                    << source << "\" channel=\"" << channel << "\" origin=\"\"/>\n";

        const auto position = audioTime (clip.position, sampleRate);
        regions << "      <Region name=\"" << quoted (clip.file.getFileNameWithoutExtension())
                << "\" muted=\"0\" opaque=\"1\" locked=\"0\" video-locked=\"0\" automatic=\"0\""
                << " whole-file=\"0\" import=\"0\" external=\"1\" hidden=\"0\""
                << " start=\"a0\" length=\"" << audioTime (clip.length, sampleRate) << "@"
                << position << "\" position=\"" << position << "\""
                << " layering-index=\"0\" envelope-active=\"0\" default-fade-in=\"0\""
                << " default-fade-out=\"0\" fade-in-active=\"0\" fade-out-active=\"0\""
                << " scale-amplitude=\"1\" type=\"audio\" id=\"" << id++ << "\""
                << " source-0=\"" << left << "\" source-1=\"" << right << "\""
                << " master-source-0=\"" << left << "\" master-source-1=\"" << right << "\""
                << " channels=\"2\"/>\n";
    }

    // These replacements expect the empty elements a freshly created session writes; when one is
    // missing, the assert returns before anything is written.
    ASSERT_TRUE (session.contains ("<Sources/>"));
    session = session.replace ("<Sources/>", "<Sources>\n" + sources + "  </Sources>");

    ASSERT_TRUE (session.contains ("<Locations/>"));
    session = session.replace ("<Locations/>",
                               "<Locations>\n    <Location id=\"" + juce::String (id++)
                                   + "\" name=\"session\" start=\"a0\" end=\""
                                   + audioTime (length, sampleRate)
                                   + "\" flags=\"IsSessionRange\" locked=\"0\" timestamp=\"0\"/>\n"
                                     "  </Locations>");

    // The track's playlist is written empty, as <Playlist .../>.
    const auto playlistStart = session.indexOf ("<Playlist ");
    ASSERT_GE (playlistStart, 0);
    // The search starts at the playlist's own tag, so this is its closing "/>", which becomes a
    // start tag with the regions inside and an end tag after them.
    const auto playlistEnd = session.indexOf (playlistStart, "/>");
    ASSERT_GE (playlistEnd, 0);
    session = session.substring (0, playlistEnd) + ">\n" + regions + "    </Playlist>"
              + session.substring (playlistEnd + 2);

    writeSession (session);
}

void Ardour_project::setSavedPluginState (const std::string& state)
{
    auto session = readSession();
    // The first element named after the plug-in is taken as its insert, and the first chunk after
    // it as its saved state.
    const auto processor = session.indexOf ("name=\"" + pluginName + "\"");
    ASSERT_GE (processor, 0) << "the project holds no plug-in";
    const auto chunkTag = session.indexOf (processor, "<chunk");
    ASSERT_GT (chunkTag, processor);
    // The content starts just past the '>' that ends the chunk's start tag.
    const auto chunkStart = session.indexOf (chunkTag, ">") + 1;
    const auto chunkEnd = session.indexOf (chunkStart, "</chunk>");
    ASSERT_GT (chunkEnd, chunkStart);

    const auto previous = fromBase64 (session.substring (chunkStart, chunkEnd));
    // The VST 2.4 chunk is the plug-in's own state block; the VST 3 one wraps it.
    const auto chunk = juce::String (format.luaType) == "VST3"
                           ? vst3PresetChunk (previous, state)
                           : juce::MemoryBlock (state.data(), state.size());

    // Only the Base64 text between the tags changes; everything around it in the session stays as
    // it was.
    writeSession (session.substring (0, chunkStart)
                  + juce::Base64::toBase64 (chunk.getData(), chunk.getSize())
                  + session.substring (chunkEnd));
}

juce::AudioBuffer<float> Ardour_project::exportMaster()
{
    const auto file = root.getChildFile ("master.wav");
    juce::String failures;

    for (int attempt = 1; attempt <= exportAttempts; ++attempt)
    {
        // Deleting the file first keeps a stale file from an earlier attempt from passing as this
        // one's result.
        file.deleteFile();
        const auto result = run ({ ARDOUR_EXPORT,
                                   "--bitdepth",
                                   "float",
                                   "--output",
                                   file.getFullPathName(),
                                   sessionFolder.getFullPathName(),
                                   sessionName },
                                 exportTimeoutMs);

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (
            result.exitCode == 0 ? wav.createReaderFor (file.createInputStream().release(), true)
                                 : nullptr);

        if (reader != nullptr && reader->lengthInSamples > 0)
        {
            juce::AudioBuffer<float> audio ((int) reader->numChannels,
                                            (int) reader->lengthInSamples);
            // The buffer holds exactly the file's channels and length, so the whole file is read
            // in one call.
            reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
            EXPECT_EQ (reader->sampleRate, sampleRate);
            return audio;
        }

        failures << "attempt " << attempt << ": exit code " << result.exitCode << "\n"
                 << result.output.getLastCharacters (2000) << "\n";
    }

    ADD_FAILURE() << "Ardour's export failed " << exportAttempts << " times:\n" << failures;
    return {};
}

juce::File Ardour_project::writeWav (const juce::String& name,
                                     const std::vector<std::vector<float>>& channels) const
{
    constexpr int floatBits = 32;
    const auto file = root.getChildFile (name + ".wav");
    // The first channel sets the length, so channels must be non-empty and every channel at least
    // that long.
    const auto length = channels.front().size();
    juce::AudioBuffer<float> audio ((int) channels.size(), (int) length);

    for (size_t c = 0; c < channels.size(); ++c)
        audio.copyFrom ((int) c, 0, channels[c].data(), (int) length);

    juce::WavAudioFormat wav;
    // With 32 bits, the WAV writer stores samples as float, matching the float buffer.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (file.createOutputStream().release(),
                             sampleRate,
                             (unsigned int) channels.size(),
                             floatBits,
                             {},
                             0));
    // A failed writer is recorded but the path is still returned; the file is complete only once
    // the writer is destroyed at the end of this function.
    EXPECT_NE (writer, nullptr);

    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());

    return file;
}
} // namespace daw_test
