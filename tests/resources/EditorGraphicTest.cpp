/*
 * Checks the committed editor graphic (an SVG document and a binary curve path) three ways:
 * against the generator that draws them, against the blocks compiled into the plug-in, and against
 * what the editor needs from it. The suite fixture parses the committed document once and builds
 * one juce::Drawable that every fixture test shares, so a test that changes an element's
 * visibility must restore it. Elements are looked up by id through findElement. Document
 * coordinates become window pixels by subtracting the view box origin. The free tests compare
 * files byte for byte; the fixture tests inspect structure, colours, bounds and drawn pixels.
 */
#include "tools/editor-graphic-generator/EditorGraphic.h"
#include "EditorElementAreas.h"
#include "tools/editor-graphic-generator/CorrectionCurve.h"
#include "tools/editor-graphic-generator/DrawnElements.h"
#include "tools/editor-graphic-generator/SvgDocument.h"

#include "EditorResourceData.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using edgraphic::findElement;
using edgraphic::viewBoxX;
using edgraphic::viewBoxY;

// The build supplies this folder through a definition, and every committed file below is read from
// it.
const juce::File committedFolder (PHASEWRIGHT_EDITOR_GRAPHIC_DIR);

// Bounds read back from the document may differ from the drawn ones by the rounding of its
// numbers to three decimals.
constexpr float boundsTolerance = 0.002f;

// Reads a committed file whole into memory; both the byte-for-byte comparisons and the document
// parse start from here.
juce::MemoryBlock committed (const char* fileName)
{
    juce::MemoryBlock data;
    committedFolder.getChildFile (fileName).loadFileAsData (data);
    return data;
}

// Rebuilds a juce::Path from the serialised curve block. The stream does not copy the block, which
// works because the block outlives the stream within this call.
juce::Path loadCurveBlock (const juce::MemoryBlock& block)
{
    juce::Path curve;
    juce::MemoryInputStream stream (block, false);
    curve.loadPathFromStream (stream);
    return curve;
}

// Walks up the parent chain starting at the element itself, so an element counts as inside itself;
// a null element is inside nothing.
bool isInside (const juce::Component* element, const juce::Component* ancestor)
{
    for (auto* c = element; c != nullptr; c = c->getParentComponent())
        if (c == ancestor)
            return true;
    return false;
}

/** What an element covers, in window pixels. */
juce::Rectangle<float> windowBounds (const juce::Component& element)
{
    // The reference cast throws std::bad_cast if the element is not a Drawable. Subtracting the
    // view box origin puts that origin at window pixel (0, 0), so the document's left edge maps to
    // window x 0.
    const auto& drawable = dynamic_cast<const juce::Drawable&> (element);
    return drawable.getOutlineAsPath().getBounds().translated (-viewBoxX, -viewBoxY);
}

// Visits the element first and then its children depth first, calling f on every DrawableShape
// met, so a form built from several nested shapes is seen whole.
void forEachShape (juce::Component& element, const std::function<void (juce::DrawableShape&)>& f)
{
    if (auto* shape = dynamic_cast<juce::DrawableShape*> (&element))
        f (*shape);
    for (auto* child : element.getChildren())
        forEachShape (*child, f);
}

// Holds one parsed document and one Drawable for the whole suite; each test only reads them or
// puts back what it changes.
class EditorGraphicDocument : public ::testing::Test
{
protected:
    // Creates the GUI initialiser before parsing, since building Drawable components needs JUCE's
    // GUI set up. A failed parse or conversion returns from the setup with that pointer left
    // empty.
    static void SetUpTestSuite()
    {
        gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        const auto text = committed (edgraphic::documentFileName).toString();
        xml = juce::parseXML (text);
        ASSERT_NE (xml, nullptr);
        drawable = juce::Drawable::createFromSVG (*xml);
        ASSERT_NE (drawable, nullptr);
    }

    // Releases in the reverse order of creation, so the Drawable's components are gone before the
    // GUI initialiser shuts JUCE down.
    static void TearDownTestSuite()
    {
        drawable.reset();
        xml.reset();
        gui.reset();
    }

    static juce::Component* element (const juce::String& name)
    {
        return findElement (drawable.get(), name);
    }

    // Static inline members let the suite-level setup hold state that each per-test fixture
    // instance reads.
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    static inline std::unique_ptr<juce::XmlElement> xml;
    static inline std::unique_ptr<juce::Drawable> drawable;
};

// Regenerates the graphic in memory and requires both committed files to be exactly what the
// generator produces now; the failure message names the build target that rewrites them.
TEST (EditorGraphicFiles, CommittedFilesAreWhatTheGeneratorDraws)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const auto graphic = edgraphic::makeEditorGraphic();

    EXPECT_TRUE (
        committed (edgraphic::documentFileName)
        == juce::MemoryBlock (graphic.document.toRawUTF8(), graphic.document.getNumBytesAsUTF8()))
        << "run the target phasewright_regenerate_editor_graphic";
    EXPECT_TRUE (committed (edgraphic::curveFileName) == graphic.curveBlock)
        << "run the target phasewright_regenerate_editor_graphic";
}

// Together with the test above, this chains generator, committed files and the bytes compiled into
// the plug-in, so a stale embedded copy fails here even when the files are current.
TEST (EditorGraphicFiles, EmbeddedBlocksAreTheCommittedFiles)
{
    EXPECT_TRUE (committed (edgraphic::documentFileName)
                 == juce::MemoryBlock (EditorResourceData::editor_graphic_svg,
                                       (size_t) EditorResourceData::editor_graphic_svgSize));
    EXPECT_TRUE (committed (edgraphic::curveFileName)
                 == juce::MemoryBlock (EditorResourceData::correction_curve_bin,
                                       (size_t) EditorResourceData::correction_curve_binSize));
}

// The window is the 698 by 314 view box. The three top-level groups must appear in this order, and
// the about screen starts hidden through its display attribute, which the parsed Drawable turns
// into an invisible component.
TEST_F (EditorGraphicDocument, RootMapsTheViewBoxOntoTheWindowAndHoldsTheThreeScreens)
{
    EXPECT_EQ (xml->getTagName(), "svg");
    EXPECT_EQ (xml->getStringAttribute ("viewBox"), "-348.555 438.14 698 314");

    juce::StringArray groups;
    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "g");
        groups.add (child->getStringAttribute ("id"));
    }
    EXPECT_EQ (groups, juce::StringArray ({ "bg", "main-content", "about-content" }));
    EXPECT_EQ (xml->getChildByAttribute ("id", "about-content")->getStringAttribute ("display"),
               "none");

    EXPECT_EQ (drawable->getDrawableBounds(),
               juce::Rectangle<float> (viewBoxX, viewBoxY, 698.0f, 314.0f));
    EXPECT_TRUE (element ("main-content")->isVisible());
    EXPECT_FALSE (element ("about-content")->isVisible());
}

// Walks every element recursively and rejects text, tspan and font tags whatever their namespace
// prefix, so all lettering must already be paths and drawing it needs no font.
TEST_F (EditorGraphicDocument, AllLetteringIsOutlines)
{
    std::function<void (const juce::XmlElement&)> check = [&] (const juce::XmlElement& e)
    {
        EXPECT_NE (e.getTagNameWithoutNamespace(), "text") << e.getStringAttribute ("id");
        EXPECT_NE (e.getTagNameWithoutNamespace(), "tspan");
        EXPECT_NE (e.getTagNameWithoutNamespace(), "font");
        for (auto* child : e.getChildIterator())
            check (*child);
    };
    check (*xml);
}

TEST_F (EditorGraphicDocument, EveryIdIsUsedOnce)
{
    // The editor takes the first element met in pre-order; a second one of the same name would
    // never be switched.
    juce::StringArray ids;
    // Collects ids in a pre-order walk; each repeat is reported with the id that repeats.
    std::function<void (const juce::XmlElement&)> collect = [&] (const juce::XmlElement& e)
    {
        if (e.hasAttribute ("id"))
        {
            const auto id = e.getStringAttribute ("id");
            EXPECT_FALSE (ids.contains (id)) << id;
            ids.add (id);
        }
        for (auto* child : e.getChildIterator())
            collect (*child);
    };
    collect (*xml);
}

TEST_F (EditorGraphicDocument, EveryElementTheEditorUsesLiesWithinItsArea)
{
    // Each row of the area table names an element, its expected parent (an empty name means a
    // direct child of the root drawable) and the window-pixel box its outline must stay within.
    for (const auto& p : test_support::editorElementAreas)
    {
        SCOPED_TRACE (p.id);
        auto* e = element (p.id);
        ASSERT_NE (e, nullptr);

        const auto* parent = e->getParentComponent();
        ASSERT_NE (parent, nullptr);
        if (juce::String (p.parent).isEmpty())
            EXPECT_EQ (parent, drawable.get());
        else
            EXPECT_EQ (parent->getName(), p.parent);

        const auto bounds = windowBounds (*e);
        // An empty outline would pass the box checks trivially, so it is rejected first.
        EXPECT_FALSE (bounds.isEmpty());
        EXPECT_GE (bounds.getX(), p.left);
        EXPECT_LE (bounds.getRight(), p.right);
        EXPECT_GE (bounds.getY(), p.top);
        EXPECT_LE (bounds.getBottom(), p.bottom);
    }
}

// Each on form must show the state colour in at least one of its shapes, with hard-bypass using
// its own colour; each off form may use only the two greys.
TEST_F (EditorGraphicDocument, OnFormsAreInColourAndOffFormsInGrey)
{
    const juce::Colour active (0xff76b1c5), bypass (0xffff0000);
    const juce::Colour greys[] = { juce::Colour (0xffb3b3b3), juce::Colour (0xff808080) };
    const char* names[] = {
        "processing-enabled",    "hard-bypass",        "linear-full", "linear", "minimum",
        "zelk-alignement-curve", "anechoic-flat-curve"
    };

    for (const juce::String name : names)
    {
        SCOPED_TRACE (name);
        // Names ending in curve take the suffix _2_ and the rest _1_, so linear gives linear-on_1_
        // and linear-off_1_, while anechoic-flat-curve gives anechoic-flat-curve-on_2_.
        const auto suffix = name.endsWith ("curve") ? "_2_" : "_1_";
        const auto stateColour = name == "hard-bypass" ? bypass : active;

        bool onShowsState = false;
        forEachShape (*element (name + "-on" + suffix),
                      [&] (juce::DrawableShape& shape)
                      { onShowsState |= shape.getFill().colour == stateColour; });
        EXPECT_TRUE (onShowsState);

        forEachShape (*element (name + "-off" + suffix),
                      [&] (juce::DrawableShape& shape)
                      {
                          // Alpha is set to full before comparing, so a grey drawn at any opacity
                          // still matches.
                          const auto colour = shape.getFill().colour.withAlpha (1.0f);
                          EXPECT_TRUE (colour == greys[0] || colour == greys[1])
                              << colour.toDisplayString (true).toStdString();
                      });
    }

    // The curve lines are checked on their own: lines_2_ must carry the active colour and lines_3_
    // the second grey.
    auto* linesOn = dynamic_cast<juce::DrawableShape*> (element ("lines_2_"));
    auto* linesOff = dynamic_cast<juce::DrawableShape*> (element ("lines_3_"));
    ASSERT_NE (linesOn, nullptr);
    ASSERT_NE (linesOff, nullptr);
    EXPECT_EQ (linesOn->getFill().colour, active);
    EXPECT_EQ (linesOff->getFill().colour, greys[1]);
}

TEST_F (EditorGraphicDocument, TheCurveLinesLieInsideBothProcessingSwitchForms)
{
    // Each copy of the lines has to sit inside the matching processing-switch form. The last check
    // also requires that a search starting at the off form reaches the same lines_3_ element as
    // the search from the root.
    EXPECT_TRUE (isInside (element ("lines_2_"), element ("processing-enabled-on_1_")));
    EXPECT_TRUE (isInside (element ("lines_3_"), element ("processing-enabled-off_1_")));
    EXPECT_EQ (findElement (element ("processing-enabled-off_1_"), "lines_3_"),
               element ("lines_3_"));
}

TEST_F (EditorGraphicDocument, CurveBlockIsTheLinesShapeWithTheirBounds)
{
    const auto block = committed (edgraphic::curveFileName);
    // At least four bytes are needed so that the first byte and the reads from size minus three
    // onward stay inside the block.
    ASSERT_GE (block.getSize(), 4u);
    const auto* bytes = static_cast<const char*> (block.getData());
    // The block must start with n and end with e followed by two zero bytes. It is then read back
    // and compared with both line shapes by bounds and by full path text.
    EXPECT_EQ (bytes[0], 'n');
    EXPECT_EQ (bytes[block.getSize() - 3], 'e');
    EXPECT_EQ (bytes[block.getSize() - 2], 0);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto curve = loadCurveBlock (block);
    const auto curveBounds = curve.getBounds();
    for (const auto* id : { "lines_2_", "lines_3_" })
    {
        SCOPED_TRACE (id);
        const auto& lines = dynamic_cast<const juce::DrawableShape&> (*element (id));
        const auto linesBounds = lines.getOutlineAsPath().getBounds();
        EXPECT_NEAR (curveBounds.getX(), linesBounds.getX(), boundsTolerance);
        EXPECT_NEAR (curveBounds.getY(), linesBounds.getY(), boundsTolerance);
        EXPECT_NEAR (curveBounds.getRight(), linesBounds.getRight(), boundsTolerance);
        EXPECT_NEAR (curveBounds.getBottom(), linesBounds.getBottom(), boundsTolerance);
        EXPECT_EQ (curve.toString(), lines.getOutlineAsPath().toString());
    }

    // The editor stretches these bounds onto its curve box; the curve fills the box as drawn.
    const auto window = curveBounds.translated (-viewBoxX, -viewBoxY);
    EXPECT_NEAR (window.getX(), edgraphic::curveBox.getX(), boundsTolerance);
    EXPECT_NEAR (window.getY(), edgraphic::curveBox.getY(), boundsTolerance);
    EXPECT_NEAR (window.getWidth(), edgraphic::curveBox.getWidth(), boundsTolerance);
    EXPECT_NEAR (window.getHeight(), edgraphic::curveBox.getHeight(), boundsTolerance);
}

TEST_F (EditorGraphicDocument, CurveRisesFromTheLowerLeftAndRunsAlongTheTopWithAGap)
{
    auto curve = loadCurveBlock (committed (edgraphic::curveFileName));
    // The probes are in window pixels, so the path is moved by the same view box offset as the
    // element bounds.
    curve.applyTransform (juce::AffineTransform::translation (-viewBoxX, -viewBoxY));

    struct Probe
    {
        float x, y;
        bool covered;
    };
    const Probe probes[] = {
        { 141.0f, 142.0f, true }, // the rise's rounded start in the lower left corner
        { 184.0f, 99.0f, true },  // halfway up at 45 degrees
        { 184.0f, 95.0f, false },  { 228.0f, 56.0f, true },  // the turn onto the top edge
        { 300.0f, 56.0f, true },   { 300.0f, 58.5f, false }, // about 2 pixels wide
        { 324.5f, 56.0f, false },                            // the first run ends at x 324
        { 442.0f, 56.0f, false },                            // the gap
        { 561.5f, 56.0f, true },                             // the second run from x 561
        { 659.5f, 56.0f, true },                             // to the right edge
        { 400.0f, 120.0f, false },
    };
    // Path::contains tests the filled area under the path's own winding rule, so each expected
    // value refers to what is filled, not to the outline.
    for (const auto& probe : probes)
        EXPECT_EQ (curve.contains (probe.x, probe.y), probe.covered) << probe.x << ", " << probe.y;
}

/** Pixels of the picture that differ from the background, when drawn as the editor does. */
int drawnPixels (juce::Drawable& picture)
{
    // The image is exactly the size of the view box, so centred placement at that size maps the
    // document one-to-one onto the image.
    juce::Image image (juce::Image::RGB, 698, 314, true);
    {
        // The inner scope ends the Graphics context before the pixels are read back.
        juce::Graphics g (image);
        // Filling with the same colour the count compares against means only pixels the picture
        // changes are counted; anything the picture draws in that exact colour goes uncounted.
        g.fillAll (juce::Colour (0xff323e44));
        picture.drawWithin (g,
                            { 0.0f, 0.0f, 698.0f, 314.0f },
                            juce::RectanglePlacement::centred,
                            1.0f);
    }
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y) != juce::Colour (0xff323e44) ? 1 : 0;
    return count;
}

TEST_F (EditorGraphicDocument, AboutScreenShowsItsContentOnceTheScreenIsShown)
{
    // Only the screens' own drawing is counted, not the background they lie on.
    auto* background = element ("bg");
    auto* main = element ("main-content");
    auto* about = element ("about-content");
    background->setVisible (false);
    main->setVisible (false);
    about->setVisible (false);
    // With all three groups hidden nothing should draw at all, so the count below belongs to the
    // about screen alone.
    EXPECT_EQ (drawnPixels (*drawable), 0);

    // The screen is hidden in the document; showing it must show what it holds.
    about->setVisible (true);
    // More than 1000 changed pixels is the bar for the screen showing real content rather than an
    // empty group.
    EXPECT_GT (drawnPixels (*drawable), 1000);

    // Restores the document's starting visibility, since every later test in the suite shares this
    // Drawable.
    about->setVisible (false);
    main->setVisible (true);
    background->setVisible (true);
}
} // namespace
