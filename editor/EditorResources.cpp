#include "editor/EditorResources.h"

#include "EmbeddedResourceData.h"

namespace EditorResources
{
namespace
{
Block namedBlock (const char* name)
{
    int size = 0;
    const auto* data = EmbeddedResourceData::getNamedResource (name, size);
    return { data, data != nullptr ? static_cast<std::size_t> (size) : 0 };
}
} // namespace

Block graphicDocument() { return namedBlock ("phasewright_svg"); }

Block curvePath() { return namedBlock ("curve_path_bin"); }
} // namespace EditorResources
