/*
 * Draws the about screen into an SVG group as four child groups: a back chevron, the product block
 * with a rule under it, the maker block and the list of libraries with their licences. Each line
 * of text is turned into a shape by Lettering at a fixed baseline and filled with a palette
 * colour, so the layout rests wholly on the constants below. These set two columns and baselines
 * that step down by fixed pitches.
 */
#include "tools/editor-graphic-generator/Screens.h"
#include "tools/editor-graphic-generator/Shapes.h"

namespace edgraphic
{
namespace
{
const TextStyle productMaker{ Face::medium, 20.0f, 0.0f };
const TextStyle productName{ Face::light, 20.0f, 0.0f };
const TextStyle tagline{ Face::light, 8.0f, 0.2f };
const TextStyle version{ Face::mono, 8.5f, 0.0f };
const TextStyle sectionHeader{ Face::medium, 7.0f, 1.6f };
const TextStyle body{ Face::medium, 8.0f, 0.2f };
const TextStyle note{ Face::light, 7.0f, 0.25f };
const TextStyle licence{ Face::mono, 8.0f, 0.0f };

// There are two text columns: the left one holds the product and maker, and the right one holds
// the libraries, whose licences line up at licenceX on the same baselines.
constexpr float leftX = 48.0f;
constexpr float rightX = 360.0f;
constexpr float licenceX = 430.0f;
constexpr float titleBaseline = 78.0f;
constexpr float taglineBaseline = 98.0f;
constexpr float versionBaseline = 116.0f;
constexpr float ruleY = 138.0f;
constexpr float ruleRight = 629.0f;
constexpr float sectionBaseline = 164.0f;
constexpr float firstLineBaseline = 184.0f;
// Body lines step down by 18 from 184 and notes by 12, so the maker's two notes sit at 202 and 214
// and the libraries at 184, 202, 220 and 238.
constexpr float linePitch = 18.0f;
constexpr float notePitch = 12.0f;

// The back glyph: a chevron pointing left, in the top left corner.
const juce::Point<float> chevronTop{ 27.0f, 29.0f };
// The chevron is 11 tall, and its tip lies 5.5 to the left of its open ends.
const juce::Point<float> chevronTip{ 21.5f, 34.5f };
const juce::Point<float> chevronBottom{ 27.0f, 40.0f };
constexpr float chevronWidth = 1.5f;

struct Library
{
    const char* name;
    const char* licence;
};

const Library libraries[] = {
    { "JUCE", "GPL-3.0" },
    { "FFTW", "GPL-2.0-or-later" },
    { "soxr", "LGPL-2.1-or-later" },
    { "Boost", "BSL-1.0" },
};

void drawBackGlyph (SvgGroup glyph)
{
    juce::Path chevron;
    chevron.startNewSubPath (chevronTop);
    chevron.lineTo (chevronTip);
    chevron.lineTo (chevronBottom);
    // The open polyline is turned into an outline chevronWidth wide by shapes::stroke, and that
    // outline is filled.
    glyph.fill (shapes::stroke (chevron, chevronWidth), palette::inactive);
}

void drawProduct (SvgGroup product, const Lettering& lettering)
{
    // Measured with the trailing space, so the product name starts one space after the maker word
    // on the same baseline.
    const auto makerWidth = lettering.width (productMaker, "Zelk ");
    product.fill (lettering.text (productMaker, "Zelk", leftX, titleBaseline), palette::bright);
    product.fill (lettering.text (productName, "Phasewright", leftX + makerWidth, titleBaseline),
                  palette::bright);
    product.fill (lettering.text (tagline,
                                  "Phase correction for studio loudspeakers",
                                  leftX,
                                  taglineBaseline),
                  palette::inactive);
    product.fill (lettering.text (version, "Version 1.0.73", leftX, versionBaseline),
                  palette::active);
    juce::Path rule;
    // A bar 1 unit high running from 48 to 629, drawn at half alpha below the version line.
    rule.addRectangle (leftX, ruleY, ruleRight - leftX, 1.0f);
    product.fill (rule, palette::inactiveDark.withAlpha (0.5f));
}

void drawMaker (SvgGroup maker, const Lettering& lettering)
{
    maker.fill (lettering.text (sectionHeader, "MADE BY", leftX, sectionBaseline),
                palette::inactiveDark);
    maker.fill (lettering.text (body, "Zelk Audio GmbH", leftX, firstLineBaseline),
                palette::inactive);
    maker.fill (lettering.text (note,
                                "Free software under the GNU General Public License,",
                                leftX,
                                firstLineBaseline + linePitch),
                palette::inactive);
    maker.fill (lettering.text (note,
                                "version 3 or later. It comes with no warranty.",
                                leftX,
                                firstLineBaseline + linePitch + notePitch),
                palette::inactive);
}

void drawLibraries (SvgGroup list, const Lettering& lettering)
{
    list.fill (lettering.text (sectionHeader, "BUILT WITH", rightX, sectionBaseline),
               palette::inactiveDark);
    // Each library takes one line, with its name in the body style and its licence in the mono
    // style.
    auto baseline = firstLineBaseline;
    for (const auto& library : libraries)
    {
        list.fill (lettering.text (body, library.name, rightX, baseline), palette::inactive);
        list.fill (lettering.text (licence, library.licence, licenceX, baseline), palette::active);
        baseline += linePitch;
    }
}
} // namespace

void drawAboutScreen (SvgGroup about, const Lettering& lettering)
{
    // The screen's own children are marked as displayed: a renderer that lets "none" on the
    // screen inherit would otherwise keep them hidden once the screen itself is shown.
    auto back = about.group ("close-about-screen_2_");
    back.setAttribute ("display", "inline");
    drawBackGlyph (back);

    auto product = about.group ("about-product");
    product.setAttribute ("display", "inline");
    drawProduct (product, lettering);

    auto maker = about.group ("about-maker");
    maker.setAttribute ("display", "inline");
    drawMaker (maker, lettering);

    auto list = about.group ("about-libraries");
    list.setAttribute ("display", "inline");
    drawLibraries (list, lettering);
}
} // namespace edgraphic
