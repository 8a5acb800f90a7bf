// phasewright-editor-graphic-preview: renders the committed graphic the way the editor paints it,
// in the states a user meets, as PNG files for looking at a change of the design.
//
//   phasewright-editor-graphic-preview <graphic folder> <output folder> [scale]

#include "tools/editor-graphic-generator/CorrectionCurve.h"
#include "tools/editor-graphic-generator/DrawnElements.h"
#include "tools/editor-graphic-generator/EditorGraphic.h"
#include "tools/editor-graphic-generator/Shapes.h"
#include "tools/editor-graphic-generator/SvgDocument.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <iostream>

namespace
{
using namespace edgraphic;

// The editor leaves every bound element at this opacity while the mouse is elsewhere.
constexpr float restingAlpha = 0.9f;
// The same rectangle as the selector field drawn on the main screen, in whole pixels so its
// outline can be drawn.
const juce::Rectangle<int> selectorArea{ 277, 120, 137, 32 };

// phase chooses linear-full, linear or minimum (0, 1, 2); bass chooses zelk-alignement-curve (0)
// or anechoic-flat-curve (1); about shows the about screen instead of the main one.
struct Settings
{
    bool processing = true;
    bool hardBypass = false;
    int phase = 0;
    int bass = 0;
    float curveState = 1.0f; // 0 grey, 1 blue, between: the sweep
    bool about = false;
};

// Showing an element also resets its alpha to the resting value; an id that is not in the document
// is reported on stderr and the render goes on without it.
void show (juce::Drawable& root, const juce::String& id, bool visible)
{
    if (auto* element = findElement (&root, id))
    {
        element->setVisible (visible);
        element->setAlpha (restingAlpha);
    }
    else
    {
        std::cerr << "no element " << id << "\n";
    }
}

// The on form is shown only when the setting is on and the control is enabled; a disabled control
// shows its off form even while selected.
void bind (
    juce::Drawable& root, const juce::String& name, const char* suffix, bool on, bool enabled)
{
    show (root, name + "-on" + suffix, on && enabled);
    show (root, name + "-off" + suffix, ! (on && enabled));
}

void applySettings (juce::Drawable& root, const Settings& s)
{
    // With processing off or hard bypass on, every phase and bass choice shows its off form and
    // the selector is drawn dim.
    const auto active = s.processing && ! s.hardBypass;
    // Hard bypass disables the processing switch, so main-bypass shows it off although processing
    // stays true.
    bind (root, "processing-enabled", "_1_", s.processing, ! s.hardBypass);
    // The document's static curves are hidden; paintCurve draws the curve from the block in their
    // place.
    show (root, "lines_2_", false);
    show (root, "lines_3_", false);
    bind (root, "hard-bypass", "_1_", s.hardBypass, true);
    bind (root, "linear-full", "_1_", s.phase == 0, active);
    bind (root, "linear", "_1_", s.phase == 1, active);
    bind (root, "minimum", "_1_", s.phase == 2, active);
    bind (root, "zelk-alignement-curve", "_2_", s.bass == 0, active);
    bind (root, "anechoic-flat-curve", "_2_", s.bass == 1, active);
    show (root, "main-content", ! s.about);
    show (root, "about-content", s.about);
    show (root, "show-about-screen_1_", true);
    show (root, "close-about-screen_2_", true);
}

/** The curve as the editor paints it: the block's bounds stretched onto the curve box, filled
    with the blue-white-grey band at the given sweep position. */
void paintCurve (juce::Graphics& g, const juce::MemoryBlock& block, float t)
{
    juce::Path curve;
    juce::MemoryInputStream stream (block, false);
    curve.loadPathFromStream (stream);

    const auto bounds = curve.getBounds();
    // Moving the bounds' origin to zero drops the user-space offset the block carries, then the
    // bounds are stretched onto the curve box; a block already 520 by 88 is only translated.
    curve.applyTransform (juce::AffineTransform::translation (-bounds.getX(), -bounds.getY())
                              .scaled (curveBox.getWidth() / bounds.getWidth(),
                                       curveBox.getHeight() / bounds.getHeight())
                              .translated (curveBox.getX(), curveBox.getY()));

    // offset is a vector 80 pixels long along the box's diagonal: the diagonal is about 527.4, so
    // h is about 0.152 and offset about (78.9, -13.3).
    const auto h = 80.0f
                   / std::sqrt (curveBox.getWidth() * curveBox.getWidth()
                                + curveBox.getHeight() * curveBox.getHeight());
    const juce::Point<float> offset (curveBox.getWidth() * h, -curveBox.getHeight() * h);
    const auto start = curveBox.getBottomLeft() - offset;
    const auto end = curveBox.getTopRight();
    // At t 0 the band ends at the box's lower left corner, so every point lies past the grey end;
    // at t 1 the blue end reaches the top right corner, so the whole curve is blue.
    const auto p1 = start + (end - start) * t;

    juce::ColourGradient gradient (palette::active, p1, palette::inactiveDark, p1 + offset, false);
    gradient.addColour (0.5, juce::Colours::white);
    g.setGradientFill (gradient);
    g.fillPath (curve);
}

/** The speaker selector as the editor's look and feel draws it over the graphic. */
void paintSelector (juce::Graphics& g, bool enabled)
{
    const auto alpha = enabled ? 0.9f : 0.2f;
    const auto area = selectorArea.toFloat();
    g.setColour (palette::inactive.withAlpha (alpha));
    g.drawRect (area, 1.0f);

    // Integer division: 32 / 2 is 16, so the arrow is centred on y 136.
    const auto cy = area.getY() + (float) (selectorArea.getHeight() / 2);
    juce::Path arrow;
    // A downward triangle 12 wide and 8 high whose right corner lies 8 pixels inside the field's
    // right edge.
    arrow.addTriangle (area.getRight() - 20.0f,
                       cy - 4.0f,
                       area.getRight() - 14.0f,
                       cy + 4.0f,
                       area.getRight() - 8.0f,
                       cy - 4.0f);
    g.setColour (palette::active.withAlpha (alpha));
    g.fillPath (arrow);

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (16.0f));
    g.drawText ("Wren", area, juce::Justification::centred);
}

juce::Image render (juce::Drawable& drawable,
                    const juce::MemoryBlock& curve,
                    const Settings& settings,
                    float scale)
{
    applySettings (drawable, settings);
    // The image starts cleared to transparent and is the window size times the scale, rounded to
    // whole pixels.
    juce::Image image (juce::Image::ARGB,
                       juce::roundToInt (windowWidth * scale),
                       juce::roundToInt (windowHeight * scale),
                       true);
    juce::Graphics g (image);
    // Everything after this is drawn in window pixels and scaled onto the image.
    g.addTransform (juce::AffineTransform::scale (scale));
    g.fillAll (palette::background);
    drawable.drawWithin (g,
                         { 0.0f, 0.0f, (float) windowWidth, (float) windowHeight },
                         juce::RectanglePlacement::centred,
                         1.0f);
    // The curve and the selector belong to the main screen, so the about shot gets neither.
    if (! settings.about)
    {
        paintCurve (g, curve, settings.curveState);
        paintSelector (g, settings.processing && ! settings.hardBypass);
    }
    return image;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // A JUCE FileOutputStream on an existing file writes at its end, so the old file is removed
    // first.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: phasewright-editor-graphic-preview <graphic folder> <output folder> "
                     "[scale]\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto folder = cwd.getChildFile (argv[1]);
    const auto output = cwd.getChildFile (argv[2]);
    // The scale defaults to 1; a scale of 2 renders each shot at twice the window size.
    const auto scale = argc > 3 ? (float) std::atof (argv[3]) : 1.0f;
    output.createDirectory();

    auto drawable =
        juce::Drawable::createFromImageFile (folder.getChildFile (edgraphic::documentFileName));
    juce::MemoryBlock curve;
    folder.getChildFile (edgraphic::curveFileName).loadFileAsData (curve);
    // Both files are needed; if either cannot be read the tool exits with status 1 before writing
    // anything.
    if (drawable == nullptr || curve.isEmpty())
    {
        std::cerr << "cannot read the graphic in " << folder.getFullPathName() << "\n";
        return 1;
    }

    struct Shot
    {
        const char* name;
        Settings settings;
    };
    // main-off and main-bypass use curve state 0 and main-sweep 0.5, so the grey, blue and
    // mid-sweep curve each appear in one shot.
    const Shot shots[] = {
        { "main-on", { true, false, 0, 0, 1.0f, false } },
        { "main-off", { false, false, 1, 1, 0.0f, false } },
        { "main-sweep", { true, false, 2, 0, 0.5f, false } },
        { "main-bypass", { true, true, 0, 1, 0.0f, false } },
        { "about", { true, false, 0, 0, 1.0f, true } },
    };
    // The first file that cannot be written stops the run with status 1; each written path is
    // printed on stdout.
    for (const auto& shot : shots)
    {
        const auto file = output.getChildFile (juce::String (shot.name) + ".png");
        if (! writePng (render (*drawable, curve, shot.settings, scale), file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
        std::cout << file.getFullPathName() << "\n";
    }
    return 0;
}
