/*
 * Checks the embedded SVG graphic the editor draws. Each element listed in editorElementAreas must
 * be found by PluginEditor::findSvgElement with the expected id and parent, and its extent must
 * fit its expected window rectangle. Small inline SVGs pin down findSvgElement's name matching and
 * its pre-order search. An opened editor is also checked for which parts of the graphic it shows
 * or hides after construction. Window extents come from fitting the graphic's bounds into the
 * editor's width and height with centred placement.
 */
#include "EditorElementAreas.h"
#include "EditorTestSupport.h"
#include "editor/EditorResources.h"

namespace
{
std::unique_ptr<juce::Drawable> embeddedGraphic()
{
    // The resource is parsed afresh on each call, so visibility set on one Drawable does not carry
    // over to another test.
    const auto document = EditorResources::graphicDocument();
    return juce::Drawable::createFromImageData (document.data, document.size);
}

std::unique_ptr<juce::Drawable> graphicOf (const char* svgBody)
{
    // Wraps the body in an svg root with a 10 by 10 viewBox. nullptr is returned when the XML does
    // not parse.
    const auto xml = juce::parseXML (juce::String ("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                                   "viewBox=\"0 0 10 10\">")
                                     + svgBody + "</svg>");
    return xml != nullptr ? juce::Drawable::createFromSVG (*xml) : nullptr;
}

juce::String nameOf (juce::Component* element)
{
    return element != nullptr ? element->getName() : juce::String ("(none)");
}

/** An element's extent in window pixels: the graphic is fitted into the window as paint fits
    it. */
juce::Rectangle<float> windowBoundsOf (juce::Drawable& root, juce::Component& element)
{
    // An element that is not a Drawable gives an empty rectangle, which the caller's isEmpty check
    // rejects.
    auto* drawable = dynamic_cast<juce::Drawable*> (&element);
    const auto toWindow =
        juce::RectanglePlacement (juce::RectanglePlacement::centred)
            .getTransformToFit (root.getDrawableBounds(),
                                { (float) PluginEditor::width, (float) PluginEditor::height });
    return drawable != nullptr ? drawable->getDrawableBounds().transformedBy (toWindow)
                               : juce::Rectangle<float>();
}

// Turns edges into position and size; for example, range (140, 661, 54, 143) gives x 140, width
// 521, y 54, height 89.
juce::Rectangle<float> range (float x0, float x1, float y0, float y1)
{
    return { x0, y0, x1 - x0, y1 - y0 };
}

// Anti-aliased edges of shapes placed on the pixel grid may reach half a pixel further.
constexpr float edgeTolerance = 0.5f;

TEST (EditorElements, EveryElementTheEditorUsesLiesWhereItsControlIs)
{
    auto graphic = embeddedGraphic();
    ASSERT_NE (graphic, nullptr);

    for (const auto& entry : test_support::editorElementAreas)
    {
        // Entries without a name to look up are skipped.
        if (entry.askedFor == nullptr)
            continue;

        SCOPED_TRACE (entry.askedFor);
        auto* element = PluginEditor::findSvgElement (graphic.get(), entry.askedFor);
        ASSERT_NE (element, nullptr);
        EXPECT_EQ (element->getName(), entry.id);

        auto* parent = element->getParentComponent();
        ASSERT_NE (parent, nullptr);
        // An element directly under the root is expected to have an empty parent name.
        EXPECT_EQ (parent == graphic.get() ? juce::String() : parent->getName(), entry.parent);

        const auto bounds = windowBoundsOf (*graphic, *element);
        EXPECT_FALSE (bounds.isEmpty());
        const auto within = range (entry.left, entry.right, entry.top, entry.bottom);
        EXPECT_TRUE (within.expanded (edgeTolerance).contains (bounds))
            << bounds.toString() << " outside " << within.toString();
    }
}

TEST (EditorElements, BothProcessingSwitchElementsHoldTheirOwnStaticCurve)
{
    auto graphic = embeddedGraphic();
    ASSERT_NE (graphic, nullptr);

    // Each switch state holds its own lines group with a suffixed id. Searching inside the switch
    // element keeps the other state's group from matching.
    for (const auto& [switchElement, lines] : { std::pair ("processing-enabled-on", "lines_2_"),
                                                std::pair ("processing-enabled-off", "lines_3_") })
    {
        auto* element = PluginEditor::findSvgElement (graphic.get(), switchElement);
        // If the switch element is missing, the nested search gets nullptr and returns nullptr, so
        // the assertion below reports it.
        auto* found = PluginEditor::findSvgElement (element, "lines");
        ASSERT_NE (found, nullptr) << switchElement;
        EXPECT_EQ (found->getName(), lines);
        EXPECT_TRUE (range (140, 661, 54, 143)
                         .expanded (edgeTolerance)
                         .contains (windowBoundsOf (*graphic, *found)));
    }
}

TEST (EditorElements, StartsWithTheMainScreenShown)
{
    auto graphic = embeddedGraphic();
    ASSERT_NE (graphic, nullptr);
    EXPECT_TRUE (PluginEditor::findSvgElement (graphic.get(), "main-content")->isVisible());
    EXPECT_FALSE (PluginEditor::findSvgElement (graphic.get(), "about-content")->isVisible());
}

TEST (FindSvgElement, MatchesTheIdOrTheIdWithANumberedSuffixOnly)
{
    auto graphic = graphicOf (R"(<g id="linear-full-on_1_"><rect width="1" height="1"/></g>
                                 <g id="linear-on_4_"><rect width="1" height="1"/></g>
                                 <g id="Linear-on"><rect width="1" height="1"/></g>
                                 <g id="linear-on_1_"><rect width="1" height="1"/></g>)");
    ASSERT_NE (graphic, nullptr);

    EXPECT_EQ (nameOf (PluginEditor::findSvgElement (graphic.get(), "linear-on")), "linear-on_1_");
    EXPECT_EQ (nameOf (PluginEditor::findSvgElement (graphic.get(), "linear-full-on")),
               "linear-full-on_1_");
    // A mere prefix of an id does not match, and a null root finds nothing.
    EXPECT_EQ (PluginEditor::findSvgElement (graphic.get(), "linear"), nullptr);
    EXPECT_EQ (PluginEditor::findSvgElement (nullptr, "linear-on"), nullptr);
}

TEST (FindSvgElement, TheElementMetFirstInPreOrderWins)
{
    auto nestedFirst =
        graphicOf (R"(<g id="group"><g id="item_2_"><rect width="1" height="1"/></g></g>
                                     <g id="item"><rect width="1" height="1"/></g>)");
    auto exactFirst = graphicOf (R"(<g id="item"><rect width="1" height="1"/></g>
                                    <g id="group"><g id="item_1_"><rect width="1" height="1"/></g></g>)");
    auto parentBeforeChild =
        graphicOf (R"(<g id="item_3_"><g id="item"><rect width="1" height="1"/></g></g>)");

    // Pre-order means a nested match earlier in the document beats a later exact match, an exact
    // match earlier beats a nested one, and a group beats its own children.
    EXPECT_EQ (nameOf (PluginEditor::findSvgElement (nestedFirst.get(), "item")), "item_2_");
    EXPECT_EQ (nameOf (PluginEditor::findSvgElement (exactFirst.get(), "item")), "item");
    EXPECT_EQ (nameOf (PluginEditor::findSvgElement (parentBeforeChild.get(), "item")), "item_3_");
}

class EditorAfterConstruction : public editor_test::OpenEditor
{
};

TEST_F (EditorAfterConstruction, HidesTheStaticCurvesShowsTheMainScreenAndHidesTheLabel)
{
    open();
    auto* graphic = PluginEditorInspector::graphic (*editor);
    ASSERT_NE (graphic, nullptr);

    for (const auto* switchElement : { "processing-enabled-on", "processing-enabled-off" })
    {
        // Each switch element's own lines group is searched for, as in the resource test above.
        auto* lines =
            PluginEditor::findSvgElement (PluginEditor::findSvgElement (graphic, switchElement),
                                          "lines");
        ASSERT_NE (lines, nullptr);
        EXPECT_FALSE (lines->isVisible()) << switchElement;
    }

    EXPECT_TRUE (PluginEditor::findSvgElement (graphic, "main-content")->isVisible());
    EXPECT_FALSE (PluginEditor::findSvgElement (graphic, "about-content")->isVisible());

    // Every Label child of the editor must be hidden. A Label is one the editor adds on top of the
    // graphic.
    for (auto* child : editor->getChildren())
    {
        if (dynamic_cast<juce::Label*> (child) != nullptr)
        {
            EXPECT_FALSE (child->isVisible());
        }
    }
}
} // namespace
