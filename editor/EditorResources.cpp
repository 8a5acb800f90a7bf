/*
 * Wraps the generated resource arrays of EditorResourceData as pointer-and-size Blocks, casting
 * each stored size to std::size_t for callers.
 */
#include "editor/EditorResources.h"

#include "EditorResourceData.h"

namespace EditorResources
{
Block graphicDocument()
{
    return { EditorResourceData::editor_graphic_svg,
             static_cast<std::size_t> (EditorResourceData::editor_graphic_svgSize) };
}

Block curvePath()
{
    return { EditorResourceData::correction_curve_bin,
             static_cast<std::size_t> (EditorResourceData::correction_curve_binSize) };
}
} // namespace EditorResources
