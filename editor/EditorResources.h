#pragma once

#include <cstddef>

/** The editor's embedded data: its vector graphic and the path of its correction curve. The
    data stays valid for as long as the module is loaded; any thread may read it.
*/
namespace EditorResources
{
struct Block
{
    const void* data = nullptr;
    std::size_t size = 0;
};

/** The SVG document the whole editor is drawn from. */
Block graphicDocument();

/** The correction curve in JUCE's binary path format, in the graphic's user coordinates. */
Block curvePath();
} // namespace EditorResources
