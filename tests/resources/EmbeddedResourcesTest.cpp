/*
 * Checks lookup of embedded resources by name. Every font and impulse response must come back byte
 * for byte equal to its file on disk. Names outside the table, and names that only share a hash
 * with an entry, must find nothing. The name hash must follow its stated arithmetic. The helpers
 * read files whole, compare a lookup's block and size with them, and expect a miss to return null
 * with the size set to zero.
 */
#include "ImpulseResponseTable.h"

#include "processor/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// What a lookup that found nothing must overwrite.
constexpr int untouchedSize = -12345;

// An unreadable file yields an empty vector; expectBlockEquals rejects that, so a missing file
// fails instead of matching an empty block.
std::vector<char> readFile (const std::string& path)
{
    std::ifstream file (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (file), std::istreambuf_iterator<char>() };
}

void expectBlockEquals (const char* name, const std::vector<char>& expected)
{
    SCOPED_TRACE (name);
    ASSERT_FALSE (expected.empty());

    // Starting from the sentinel proves that the lookup writes the size itself rather than leaving
    // the caller's value.
    int size = untouchedSize;
    const char* data = EmbeddedResources::getResource (name, size);
    ASSERT_NE (data, nullptr);
    ASSERT_EQ (size, (int) expected.size());
    EXPECT_EQ (std::memcmp (data, expected.data(), expected.size()), 0);
}

void expectNotFound (const char* name)
{
    int size = untouchedSize;
    EXPECT_EQ (EmbeddedResources::getResource (name, size), nullptr);
    EXPECT_EQ (size, 0);
}

// Every name the table holds (all impulse responses plus the four fonts) is probed for hash
// collisions.
std::vector<std::string> allNames()
{
    std::vector<std::string> names;
    for (const auto& row : resource_tests::impulseResponseTable)
        names.push_back (row.resourceName);
    for (const char* font : { "monospace_ttf", "fontthin_otf", "fontmedium_otf", "fontlight_otf" })
        names.push_back (font);
    return names;
}

/** Another name with the same hash: raising one byte by 1 adds 31 to the hash at the next
    byte's position, which lowering the next byte by 31 takes back. */
std::string collidingName (const std::string& name)
{
    // For "ab" the first pair qualifies and gives "bC"; both hash to 97 × 31 + 98 = 98 × 31 + 67 =
    // 3105. The condition keeps the lowered byte above a space, and a name with no qualifying pair
    // returns an empty string, which the caller rejects.
    for (size_t i = 0; i + 1 < name.size(); ++i)
    {
        if (name[i + 1] - 31 > ' ')
        {
            auto colliding = name;
            ++colliding[i];
            colliding[i + 1] = (char) (colliding[i + 1] - 31);
            return colliding;
        }
    }
    return {};
}
} // namespace

TEST (EmbeddedResources, FontsAreTheFontFilesByteForByte)
{
    const std::pair<const char*, const char*> fonts[] = {
        { "monospace_ttf", PHASEWRIGHT_FONT_MONOSPACE },
        { "fontthin_otf", PHASEWRIGHT_FONT_THIN },
        { "fontmedium_otf", PHASEWRIGHT_FONT_MEDIUM },
        { "fontlight_otf", PHASEWRIGHT_FONT_LIGHT },
    };
    for (const auto& [name, path] : fonts)
        expectBlockEquals (name, readFile (path));
}

TEST (EmbeddedResources, EveryModelCombinationNamesItsCommittedImpulseResponse)
{
    int found = 0;
    // Four speakers, two bass models and three phase models give the 24 names counted below. Each
    // must match a table row whose byte count equals the committed file's size and whose embedded
    // block equals the file.
    for (const char* speaker : { "WRN", "FNC", "HRN", "CRN" })
        for (const char* bass : { "Natural_Bass", "Linear" })
            for (const char* phase : { "Full_Range", "Linear_500Hz", "Minimum_Phase" })
            {
                const auto name = std::string (speaker) + "_" + bass + "_" + phase + "_wav";
                const auto file = readFile (std::string (PHASEWRIGHT_IMPULSE_RESPONSE_DIR) + "/"
                                            + resource_tests::fileNameOf (name));
                for (const auto& row : resource_tests::impulseResponseTable)
                {
                    if (name == row.resourceName)
                    {
                        EXPECT_EQ ((int) file.size(), row.bytes) << name;
                        expectBlockEquals (name.c_str(), file);
                        ++found;
                    }
                }
            }
    EXPECT_EQ (found, 24);
}

TEST (EmbeddedResources, NamesOutsideTheTableFindNothing)
{
    // Null, empty, a name without its suffix, one with a trailing space and an unknown model must
    // all miss, as must each table name's stem.
    expectNotFound (nullptr);
    expectNotFound ("");
    expectNotFound ("monospace");
    expectNotFound ("monospace_ttf ");
    expectNotFound ("UNKNOWN_SPEAKER_MODEL_Natural_Bass_Full_Range_wav");
    for (const auto& row : resource_tests::impulseResponseTable)
        expectNotFound (resource_tests::stemOf (row.resourceName).c_str());
}

TEST (EmbeddedResources, ANameThatOnlySharesAnEntrysHashFindsNothing)
{
    for (const auto& name : allNames())
    {
        const auto colliding = collidingName (name);
        SCOPED_TRACE (name + " / " + colliding);
        ASSERT_FALSE (colliding.empty());
        ASSERT_NE (colliding, name);
        ASSERT_EQ (EmbeddedResources::hashName (colliding.c_str()),
                   EmbeddedResources::hashName (name.c_str()));
        expectNotFound (colliding.c_str());
    }
}

TEST (EmbeddedResources, NameHashMultipliesBy31AndReadsBytesAsSigned)
{
    EXPECT_EQ (EmbeddedResources::hashName (""), 0u);
    // Worked: 97 × 31² + 98 × 31 + 99 = 93217 + 3038 + 99 = 96354.
    EXPECT_EQ (EmbeddedResources::hashName ("abc"), 96354u);
    // 0xff is -1, and the sum wraps modulo 2^32.
    EXPECT_EQ (EmbeddedResources::hashName ("\xff"), 0xffffffffu);
    EXPECT_EQ (EmbeddedResources::hashName ("a\xff"), 97u * 31u - 1u);
    // 122 * (31^6 + ... + 1) = 0x1a0cd7faba, reduced modulo 2^32.
    EXPECT_EQ (EmbeddedResources::hashName ("zzzzzzz"), 0x0cd7fabau);
}
