#include "processor/EmbeddedResources.h"

#include "EmbeddedResourceData.h"

#include <cstring>

namespace EmbeddedResources
{
namespace
{
struct Entry
{
    const char* name;
    std::uint32_t hash;
    // The generated data pointers are read at lookup time, so that the table itself needs no
    // dynamic initialisation and may be used from other static initialisers.
    const char* const* data;
    int size;
};

#define PHASEWRIGHT_RESOURCE(id) \
    Entry { #id, hashName(#id), &EmbeddedResourceData::id, EmbeddedResourceData::id##Size }

constexpr Entry table[] = {
    PHASEWRIGHT_RESOURCE (WRN_Natural_Bass_Full_Range_wav),
    PHASEWRIGHT_RESOURCE (WRN_Natural_Bass_Linear_500Hz_wav),
    PHASEWRIGHT_RESOURCE (WRN_Natural_Bass_Minimum_Phase_wav),
    PHASEWRIGHT_RESOURCE (WRN_Linear_Full_Range_wav),
    PHASEWRIGHT_RESOURCE (WRN_Linear_Linear_500Hz_wav),
    PHASEWRIGHT_RESOURCE (WRN_Linear_Minimum_Phase_wav),
    PHASEWRIGHT_RESOURCE (FNC_Natural_Bass_Full_Range_wav),
    PHASEWRIGHT_RESOURCE (FNC_Natural_Bass_Linear_500Hz_wav),
    PHASEWRIGHT_RESOURCE (FNC_Natural_Bass_Minimum_Phase_wav),
    PHASEWRIGHT_RESOURCE (FNC_Linear_Full_Range_wav),
    PHASEWRIGHT_RESOURCE (FNC_Linear_Linear_500Hz_wav),
    PHASEWRIGHT_RESOURCE (FNC_Linear_Minimum_Phase_wav),
    PHASEWRIGHT_RESOURCE (HRN_Natural_Bass_Full_Range_wav),
    PHASEWRIGHT_RESOURCE (HRN_Natural_Bass_Linear_500Hz_wav),
    PHASEWRIGHT_RESOURCE (HRN_Natural_Bass_Minimum_Phase_wav),
    PHASEWRIGHT_RESOURCE (HRN_Linear_Full_Range_wav),
    PHASEWRIGHT_RESOURCE (HRN_Linear_Linear_500Hz_wav),
    PHASEWRIGHT_RESOURCE (HRN_Linear_Minimum_Phase_wav),
    PHASEWRIGHT_RESOURCE (CRN_Natural_Bass_Full_Range_wav),
    PHASEWRIGHT_RESOURCE (CRN_Natural_Bass_Linear_500Hz_wav),
    PHASEWRIGHT_RESOURCE (CRN_Natural_Bass_Minimum_Phase_wav),
    PHASEWRIGHT_RESOURCE (CRN_Linear_Full_Range_wav),
    PHASEWRIGHT_RESOURCE (CRN_Linear_Linear_500Hz_wav),
    PHASEWRIGHT_RESOURCE (CRN_Linear_Minimum_Phase_wav),
    PHASEWRIGHT_RESOURCE (monospace_ttf),
    PHASEWRIGHT_RESOURCE (fontthin_otf),
    PHASEWRIGHT_RESOURCE (fontmedium_otf),
    PHASEWRIGHT_RESOURCE (fontlight_otf),
};

#undef PHASEWRIGHT_RESOURCE
} // namespace

const char* getResource (const char* name, int& size)
{
    size = 0;
    if (name == nullptr)
        return nullptr;

    const auto hash = hashName (name);
    for (const auto& entry : table)
    {
        // The hash alone would hand out another block's data for a name that merely collides
        // with it, so the name itself must match as well.
        if (entry.hash == hash && std::strcmp (entry.name, name) == 0)
        {
            size = entry.size;
            return *entry.data;
        }
    }
    return nullptr;
}
} // namespace EmbeddedResources
