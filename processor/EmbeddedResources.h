#pragma once

#include <cstdint>

/** The read-only data blocks compiled into the plug-in: the 24 impulse responses (complete WAV
    files named like "WRN_Natural_Bass_Full_Range_wav") and four fonts. The data stays valid for
    as long as the module is loaded.
*/
namespace EmbeddedResources
{
/** The data and byte count of the named block. Any other name, an empty one and a null pointer
    give null and a byte count of 0. */
const char* getResource (const char* name, int& size);

/** The hash the table is searched by: h = h * 31 + c over the name's bytes, each read as a
    signed 8-bit value, modulo 2^32. */
constexpr std::uint32_t hashName (const char* name)
{
    std::uint32_t hash = 0;
    for (; *name != 0; ++name)
        hash = hash * 31u + (std::uint32_t) (std::int32_t) (std::int8_t) *name;
    return hash;
}
} // namespace EmbeddedResources
