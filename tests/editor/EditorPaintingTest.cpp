#include "EditorTestSupport.h"

#include <cmath>

namespace
{
using editor_test::OpenEditor;
using editor_test::runMessageLoop;
namespace at = editor_test::at;

enum class Shade
{
    none,
    blue,
    grey
};

const char* nameOf (Shade shade)
{
    return shade == Shade::blue ? "blue" : shade == Shade::grey ? "grey" : "none";
}

// Three places on the curve, each a small area around the stroke as the curve's geometry puts
// it: the rising stroke near its lower end, the top run of the left stroke and the right-hand
// stroke.
const juce::Rectangle<int> risingStroke{ 146, 122, 8, 18 };
const juce::Rectangle<int> leftTopRun{ 270, 51, 8, 9 };
const juce::Rectangle<int> rightStroke{ 605, 51, 8, 9 };

const juce::Colour background{ 0xff323e44 };

int brightness (juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); }

/** The shade of the brightest pixel in the area: the curve's stroke is the brightest thing
    there; the white middle of the gradient band counts as neither colour. */
Shade shadeIn (const juce::Image& image, juce::Rectangle<int> area)
{
    auto brightest = background;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (brightness (image.getPixelAt (x, y)) > brightness (brightest))
                brightest = image.getPixelAt (x, y);

    // Blue 0xff76b1c5 has far more blue than red, grey 0xff808080 none; edge pixels mixed with
    // the background keep most of that difference.
    constexpr int minimumContrast = 90;
    constexpr int blueExcess = 35;
    constexpr int greyExcess = 15;

    if (brightness (brightest) < brightness (background) + minimumContrast)
        return Shade::none;

    const auto excess = brightest.getBlue() - brightest.getRed();
    return excess > blueExcess ? Shade::blue : excess < greyExcess ? Shade::grey : Shade::none;
}

struct CurveFrame
{
    const char* name;
    float t;
    Shade rising, leftTop, right;
};

class CurveSweep : public OpenEditor, public ::testing::WithParamInterface<CurveFrame>
{
};

TEST_P (CurveSweep, ShowsTheCurveBlueBeforeTheBandAndGreyBeyondIt)
{
    open();
    PluginEditorInspector::holdAnimationAt (*editor, GetParam().t);
    const auto image = render();

    EXPECT_STREQ (nameOf (shadeIn (image, risingStroke)), nameOf (GetParam().rising));
    EXPECT_STREQ (nameOf (shadeIn (image, leftTopRun)), nameOf (GetParam().leftTop));
    EXPECT_STREQ (nameOf (shadeIn (image, rightStroke)), nameOf (GetParam().right));
}

// Half-way, the band's white middle lies on the box's centre (400, 99): the whole left stroke is
// blue and the right-hand stroke still grey.
INSTANTIATE_TEST_SUITE_P (
    Editor,
    CurveSweep,
    ::testing::Values (CurveFrame{ "Start", 0.0f, Shade::grey, Shade::grey, Shade::grey },
                       CurveFrame{ "Halfway", 0.5f, Shade::blue, Shade::blue, Shade::grey },
                       CurveFrame{ "End", 1.0f, Shade::blue, Shade::blue, Shade::blue }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (OpenEditor, ASwitchSweepsTheCurveWithinHalfASecondAndThenStops)
{
    open();
    EXPECT_EQ (shadeIn (render(), rightStroke), Shade::blue);

    const auto clicked = juce::Time::getMillisecondCounterHiRes();
    editor_test::clickAt (*editor, at::processingSwitch);

    // A slow machine (or a sanitizer build) may take longer than the sweep to handle the click,
    // so the sweep is checked by when it started rather than by whether it is still running.
    const auto started = PluginEditorInspector::animationStartSeconds (*editor) * 1000.0;
    // The start is kept as a float of seconds since boot, so its resolution depends on uptime.
    const auto startAsFloat = static_cast<float> (clicked / 1000.0);
    const auto clockResolutionMs =
        1.0 + 1000.0 * (std::nextafter (startAsFloat, 2.0f * startAsFloat) - startAsFloat);
    EXPECT_GE (started, clicked - clockResolutionMs);
    EXPECT_LE (started, juce::Time::getMillisecondCounterHiRes() + clockResolutionMs);

    // The window repaints on its own while the curve sweeps; a busy machine may paint late.
    constexpr double sweepMs = 500.0, patienceMs = 5000.0;

    while (PluginEditorInspector::isAnimating (*editor)
           && juce::Time::getMillisecondCounterHiRes() - clicked < patienceMs)
        runMessageLoop (20);

    EXPECT_FALSE (PluginEditorInspector::isAnimating (*editor));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - clicked, sweepMs);
    const auto image = render();
    EXPECT_EQ (shadeIn (image, risingStroke), Shade::grey);
    EXPECT_EQ (shadeIn (image, rightStroke), Shade::grey);
}

TEST_F (OpenEditor, TheStaticCurvesOfTheGraphicStayHiddenWhateverIsSwitched)
{
    open();
    auto* graphic = PluginEditorInspector::graphic (*editor);
    ASSERT_NE (graphic, nullptr);

    auto expectLinesHidden = [graphic] (const char* when)
    {
        for (const auto* switchElement : { "processing-enabled-on", "processing-enabled-off" })
        {
            auto* lines =
                PluginEditor::findSvgElement (PluginEditor::findSvgElement (graphic, switchElement),
                                              "lines");
            ASSERT_NE (lines, nullptr);
            EXPECT_FALSE (lines->isVisible()) << switchElement << " " << when;
        }
    };

    for (const auto& [position, when] : { std::pair (at::processingSwitch, "processing off"),
                                          std::pair (at::processingSwitch, "processing on"),
                                          std::pair (at::hardBypass, "hard bypass on"),
                                          std::pair (at::hardBypass, "hard bypass off"),
                                          std::pair (at::linear, "phase changed"),
                                          std::pair (at::showAbout, "about screen"),
                                          std::pair (at::closeAbout, "main screen") })
    {
        editor_test::clickAt (*editor, position);
        runMessageLoop (100);
        expectLinesHidden (when);
    }
}

TEST_F (OpenEditor, TheAboutScreenShowsTheGraphicAloneWithoutTheCurve)
{
    open();
    editor_test::clickAt (*editor, at::showAbout);
    runMessageLoop (100);

    juce::Image graphicAlone (juce::Image::ARGB, PluginEditor::width, PluginEditor::height, true);
    {
        juce::Graphics g (graphicAlone);
        g.fillAll (background);
        PluginEditorInspector::graphic (*editor)->drawWithin (g,
                                                              graphicAlone.getBounds().toFloat(),
                                                              juce::RectanglePlacement::centred,
                                                              1.0f);
    }

    const auto image = render();
    int differingPixels = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != graphicAlone.getPixelAt (x, y))
                ++differingPixels;

    EXPECT_EQ (differingPixels, 0);
    EXPECT_EQ (shadeIn (image, rightStroke), Shade::none);
}
} // namespace
