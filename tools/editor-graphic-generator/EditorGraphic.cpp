/*
 * Builds the editor's SVG document and its curve block in one pass: a window-sized background, the
 * main screen, and the about screen hidden with display none.
 */
#include "tools/editor-graphic-generator/EditorGraphic.h"

#include "tools/editor-graphic-generator/CorrectionCurve.h"
#include "tools/editor-graphic-generator/Screens.h"
#include "tools/editor-graphic-generator/Shapes.h"
#include "tools/editor-graphic-generator/SvgDocument.h"

namespace edgraphic
{
EditorGraphic makeEditorGraphic()
{
    const Lettering lettering;
    SvgDocument document;
    auto root = document.root();

    juce::Path window;
    window.addRectangle (0.0f, 0.0f, (float) windowWidth, (float) windowHeight);
    root.group ("bg").fill (window, palette::background);
    drawMainScreen (root.group ("main-content"), lettering);

    auto about = root.group ("about-content");
    about.setAttribute ("display", "none");
    drawAboutScreen (about, lettering);

    auto curve = correctionCurve();
    curve.applyTransform (windowToUser());

    // The curve is moved into user space and rounded to three decimals, the same grid the
    // document's path data is written on.
    return { document.toText(), encodeCurveBlock (snapped (curve)) };
}
} // namespace edgraphic
