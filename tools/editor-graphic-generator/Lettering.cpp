/*
 * Loads the three embedded fonts and measures each face's capital height as a fraction of its font
 * height, so a TextStyle's capHeight in pixels can be turned into a font height. Text is laid out
 * with JUCE's glyph arrangement and returned as one outline path, shifted left by its advance for
 * middle and end anchors. The constructor throws std::runtime_error when a font resource is
 * missing, unreadable or yields no outline for "H".
 */
#include "tools/editor-graphic-generator/Lettering.h"

#include "processor/EmbeddedResources.h"

#include <stdexcept>

namespace edgraphic
{
namespace
{
// In the order of `Face`.
constexpr const char* resourceNames[] = { "fontlight_otf", "fontmedium_otf", "monospace_ttf" };

// Capitals are measured on a letter with flat top and bottom, at a large size so the ratio is
// exact to the outline's precision.
constexpr float measuringHeight = 1000.0f;

juce::Typeface::Ptr loadEmbedded (const char* name)
{
    int size = 0;
    const auto* data = EmbeddedResources::getResource (name, size);
    if (data == nullptr || size <= 0)
        throw std::runtime_error (std::string ("embedded font missing: ") + name);

    auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    if (typeface == nullptr)
        throw std::runtime_error (std::string ("embedded font unreadable: ") + name);
    return typeface;
}
} // namespace

Lettering::Lettering()
{
    for (int i = 0; i < faceCount; ++i)
    {
        typefaces[i] = loadEmbedded (resourceNames[i]);

        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (juce::Font (typefaces[i]).withHeight (measuringHeight), "H", 0, 0);
        juce::Path outline;
        glyphs.createPath (outline);
        capHeightPerFontHeight[i] = outline.getBounds().getHeight() / measuringHeight;
        if (capHeightPerFontHeight[i] <= 0.0f)
            throw std::runtime_error (std::string ("embedded font has no capitals: ")
                                      + resourceNames[i]);
    }
}

juce::Font Lettering::fontFor (const TextStyle& style) const
{
    const auto index = (int) style.face;
    // With a ratio of 0.7, a cap height of 7 pixels gives a font height of 10.
    const auto height = style.capHeight / capHeightPerFontHeight[index];
    // The kerning factor scales with the font height, so dividing the pixel tracking by the height
    // adds that many pixels after each character.
    return juce::Font (typefaces[index])
        .withHeight (height)
        .withExtraKerningFactor (style.tracking / height);
}

float Lettering::width (const TextStyle& style, const juce::String& line) const
{
    // The measured width includes tracking after the last character; subtracting it lets middle
    // and end anchors centre on the visible letters.
    return fontFor (style).getStringWidthFloat (line) - style.tracking;
}

juce::Path Lettering::text (
    const TextStyle& style, const juce::String& line, float x, float baseline, Anchor anchor) const
{
    const auto advance = width (style, line);
    // With an advance of 40 at x 100, text starts at 100, 80 or 60 for start, middle and end.
    const auto start = anchor == Anchor::start    ? x
                       : anchor == Anchor::middle ? x - advance / 2.0f
                                                  : x - advance;

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (fontFor (style), line, start, baseline);
    juce::Path outline;
    glyphs.createPath (outline);
    return outline;
}
} // namespace edgraphic
