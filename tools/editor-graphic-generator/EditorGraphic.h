#pragma once

#include <juce_core/juce_core.h>

namespace edgraphic
{
/** The names the two files are committed and embedded under; the embedded blocks are named
    after them ("editor_graphic_svg", "correction_curve_bin"). */
constexpr const char* documentFileName = "editor_graphic.svg";
constexpr const char* curveFileName = "correction_curve.bin";

/** The editor's picture and the curve it animates. */
struct EditorGraphic
{
    juce::String document;        // the SVG document, UTF-8
    juce::MemoryBlock curveBlock; // the correction curve in JUCE's binary path format
};

/** Draws both from the embedded fonts. The same fonts always give the same bytes. Call it on one
    thread at a time. */
EditorGraphic makeEditorGraphic();
} // namespace edgraphic
