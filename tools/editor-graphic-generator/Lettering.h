#pragma once

#include <juce_graphics/juce_graphics.h>

namespace edgraphic
{
/** The embedded fonts the lettering is cut from. */
enum class Face
{
    light,
    medium,
    mono
};

/** A text's face and size: the height of its capitals in pixels, and extra space after every
    character (letter-spacing) in pixels. */
struct TextStyle
{
    Face face;
    float capHeight;
    float tracking = 0.0f;
};

/** Where a text is placed relative to its anchor point: its start, its centre or its end. */
enum class Anchor
{
    start,
    middle,
    end
};

/** Lettering as outlines: the glyphs of the plug-in's embedded fonts (the same data the editor's
    look and feel uses), laid out on a baseline and returned as one path, so the graphic needs
    no fonts of its own. Not thread-safe; make one per thread. */
class Lettering
{
public:
    Lettering();

    /** The outline of a line of text whose baseline starts, centres or ends at (x, baseline). */
    juce::Path text (const TextStyle& style,
                     const juce::String& line,
                     float x,
                     float baseline,
                     Anchor anchor = Anchor::start) const;

    /** The advance width of a line of text, trailing letter-spacing excluded. */
    float width (const TextStyle& style, const juce::String& line) const;

private:
    juce::Font fontFor (const TextStyle& style) const;

    static constexpr int faceCount = 3;
    juce::Typeface::Ptr typefaces[faceCount];
    float capHeightPerFontHeight[faceCount]{};
};
} // namespace edgraphic
