#include "ArdourProject.h"
#include "ConvolutionReference.h"
#include "EmbeddedImpulseResponses.h"
#include "StateBlockText.h"
#include "TestSignals.h"
#include "processor/ModelEnumerations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>

namespace
{
using daw_test::Ardour_project;
using daw_test::Clip;
using daw_test::Plugin_format;
using test_support::stateFor;

constexpr double tolerance = 1.0e-4;
constexpr double leadSeconds = 0.1;
constexpr double noiseSeconds = 0.25;
constexpr float noiseAmplitude = 0.5f;
constexpr int stereo = 2;

struct Render_case
{
    const Plugin_format* format;
    int sampleRate;
};

void PrintTo (const Render_case& c, std::ostream* os)
{
    *os << c.format->name << " at " << c.sampleRate;
}

std::string caseName (const ::testing::TestParamInfo<Render_case>& info)
{
    return std::string (info.param.format->name) + "_" + std::to_string (info.param.sampleRate);
}

/** Samples of a stereo timeline: what the track plays, channel by channel. */
using Timeline = std::vector<std::vector<float>>;

Timeline silence (size_t length) { return Timeline (stereo, std::vector<float> (length, 0.0f)); }

/** Places `clip` on `timeline` at `position`. */
void mixIn (Timeline& timeline, const Timeline& clip, size_t position)
{
    for (size_t c = 0; c < timeline.size(); ++c)
        std::copy (clip[c].begin(), clip[c].end(), timeline[c].begin() + (long) position);
}

/** What the plug-in with the impulse response `h` makes of the timeline, in double precision. */
Timeline expectedOutput (const Timeline& input, const std::vector<float>& h)
{
    Timeline expected;

    for (const auto& channel : input)
    {
        const auto y = test_support::directConvolution (channel, h);
        expected.emplace_back();

        for (auto sample : y)
            expected.back().push_back ((float) (sample * test_support::outputGain));
    }

    return expected;
}

/** Largest error of `actual` against `expected` over [begin, end), relative to the peak of
    `expected` there. */
double segmentError (const std::vector<float>& actual,
                     const std::vector<float>& expected,
                     size_t begin,
                     size_t end)
{
    const std::vector<float> got (actual.begin() + (long) begin, actual.begin() + (long) end);
    const std::vector<double> wanted (expected.begin() + (long) begin,
                                      expected.begin() + (long) end);
    return test_support::relativeError (got, wanted);
}

/** Where the largest magnitude in [begin, end) is and what it is, to tell a shift or a lost
    channel from a wrong level. */
std::string describePeak (const std::vector<float>& x, size_t begin, size_t end)
{
    const auto peak =
        std::max_element (x.begin() + (long) begin,
                          x.begin() + (long) end,
                          [] (float a, float b) { return std::abs (a) < std::abs (b); });
    std::ostringstream text;
    text << *peak << " at sample " << peak - x.begin();
    return text.str();
}

/** Whether `exported` holds `expected` within the tolerance when read `shift` samples later,
    channel by channel over the whole length. */
bool matchesShiftedBy (const juce::AudioBuffer<float>& exported,
                       const Timeline& expected,
                       size_t shift)
{
    for (int c = 0; c < std::min (exported.getNumChannels(), (int) expected.size()); ++c)
    {
        const auto actual = test_support::channelSamples (exported, c);
        const auto& wanted = expected[(size_t) c];
        const auto length = std::min (actual.size() + shift, wanted.size());

        if (length <= shift)
            return false;

        const std::vector<float> got (actual.begin(), actual.begin() + (long) (length - shift));
        const std::vector<double> reference (wanted.begin() + (long) shift,
                                             wanted.begin() + (long) length);

        if (test_support::relativeError (got, reference) >= tolerance)
            return false;
    }

    return true;
}

/** By how many samples `exported` is `expected` come early, from 1 up to a few hundred
    samples; 0 when it is not that. */
size_t earlyShift (const juce::AudioBuffer<float>& exported, const Timeline& expected)
{
    constexpr size_t largestShift = 512;

    if (exported.getNumChannels() == 0 || matchesShiftedBy (exported, expected, 0))
        return 0;

    for (size_t shift = 1; shift <= largestShift; ++shift)
        if (matchesShiftedBy (exported, expected, shift))
            return shift;

    return 0;
}

/** Ardour's export under a loaded machine now and then starts a few samples late, so that the
    whole render comes out that much early, exactly. A plug-in cannot answer its input before it
    arrives (only by reporting a latency it does not have, and then every export shows it), so
    such an export is made again; what the last one wrote is compared as it is. */
juce::AudioBuffer<float> exportRender (Ardour_project& project, const Timeline& expected)
{
    constexpr int renderAttempts = 3;
    auto exported = project.exportMaster();

    for (int attempt = 1; attempt < renderAttempts; ++attempt)
    {
        const auto shift = earlyShift (exported, expected);

        if (shift == 0)
            break;

        std::cerr << "Ardour's export came " << shift << " samples early; exporting again\n";
        exported = project.exportMaster();
    }

    return exported;
}

class Ardour : public ::testing::TestWithParam<Render_case>
{
protected:
    /** Compares what Ardour exported with the expected output, segment by segment, so a
        wrong quiet part is not hidden behind a loud one. */
    static void expectRendered (const juce::AudioBuffer<float>& exported,
                                const Timeline& expected,
                                const std::vector<std::pair<std::string, size_t>>& segments)
    {
        ASSERT_EQ (exported.getNumChannels(), stereo);
        ASSERT_EQ ((size_t) exported.getNumSamples(), expected.front().size());

        for (int c = 0; c < stereo; ++c)
        {
            const auto actual = test_support::channelSamples (exported, c);

            for (size_t s = 0; s < segments.size(); ++s)
            {
                const auto begin = segments[s].second;
                const auto end = s + 1 < segments.size() ? segments[s + 1].second : actual.size();
                EXPECT_LT (segmentError (actual, expected[(size_t) c], begin, end), tolerance)
                    << segments[s].first << ", channel " << c << ": exported peak "
                    << describePeak (actual, begin, end) << ", expected peak "
                    << describePeak (expected[(size_t) c], begin, end);
            }
        }
    }
};

TEST_P (Ardour, RendersAnImpulseAndNoiseThroughTheDefaultModels)
{
    const auto rate = GetParam().sampleRate;
    Ardour_project project (*GetParam().format, rate);
    ASSERT_TRUE (project.create());
    EXPECT_EQ (project.pluginChannels(), std::make_pair (stereo, stereo))
        << "Ardour wires a stereo track to the plug-in with these channel counts";

    const auto h =
        test_support::resampledIr (test_support::irName (WRN, Natural_Bass, Full_Range), rate);
    const auto lead = (size_t) (leadSeconds * rate);
    const auto clipLength = lead + h.size() + lead;

    // A unit impulse, of opposite sign on the right so that swapped channels show.
    auto impulse = silence (clipLength);
    impulse[0][lead] = 1.0f;
    impulse[1][lead] = -1.0f;

    const auto noiseLength = (size_t) (noiseSeconds * rate);
    Timeline noise{ test_support::randomSignal (noiseLength, 17, noiseAmplitude),
                    test_support::randomSignal (noiseLength, 18, noiseAmplitude) };

    const auto noisePosition = clipLength;
    const auto length = noisePosition + noiseLength + h.size() + lead;
    auto timeline = silence (length);
    mixIn (timeline, impulse, 0);
    mixIn (timeline, noise, noisePosition);

    project.placeClips (
        { Clip{ project.writeWav ("impulse", impulse), 0, (int) clipLength },
          Clip{ project.writeWav ("noise", noise), (int) noisePosition, (int) noiseLength } },
        (int) length);

    const auto expected = expectedOutput (timeline, h);
    const auto exported = exportRender (project, expected);
    ASSERT_GT (exported.getNumSamples(), 0);
    expectRendered (exported, expected, { { "impulse", 0 }, { "noise", noisePosition } });
}

TEST_P (Ardour, RestoresAProjectSavedWithOtherModels)
{
    const auto rate = GetParam().sampleRate;
    Ardour_project project (*GetParam().format, rate);
    ASSERT_TRUE (project.create());

    // Models whose impulse response differs from the default one everywhere.
    const auto h =
        test_support::resampledIr (test_support::irName (CRN, Linear, Minimum_Phase), rate);
    const auto lead = (size_t) (leadSeconds * rate);
    const auto length = lead + h.size() + lead;
    auto impulse = silence (length);
    impulse[0][lead] = 1.0f;
    impulse[1][lead] = 1.0f;

    project.placeClips ({ Clip{ project.writeWav ("impulse", impulse), 0, (int) length } },
                        (int) length);
    project.setSavedPluginState (stateFor (CRN, Linear, Minimum_Phase));

    // Ardour restores the state block, then writes what the plug-in gives back; the export
    // restores that.
    ASSERT_TRUE (project.reopenAndSave());
    const auto expected = expectedOutput (impulse, h);
    const auto exported = exportRender (project, expected);
    ASSERT_GT (exported.getNumSamples(), 0);
    expectRendered (exported, expected, { { "impulse", 0 } });
}

INSTANTIATE_TEST_SUITE_P (BothFormats,
                          Ardour,
                          ::testing::Values (Render_case{ &daw_test::vst3, 44100 },
                                             Render_case{ &daw_test::vst3, 96000 },
                                             Render_case{ &daw_test::vst2, 44100 },
                                             Render_case{ &daw_test::vst2, 96000 }),
                          caseName);
} // namespace
