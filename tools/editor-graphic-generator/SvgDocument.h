#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace edgraphic
{
/** The editor window's size in pixels, and the user space of the document that maps one to one
    onto it: a window pixel (x, y) is the user-space point (x + viewBoxX, y + viewBoxY). */
constexpr int windowWidth = 698;
constexpr int windowHeight = 314;
constexpr float viewBoxX = -348.555f;
constexpr float viewBoxY = 438.14f;

/** Window pixels to the document's user space. */
juce::AffineTransform windowToUser();

/** A coordinate as the document writes it: to three decimals, which is also what reading the
    document back gives, so that a path and its written form describe the same points. */
float snapped (float value);

/** A copy of a path with every coordinate snapped. */
juce::Path snapped (const juce::Path& path);

/** The SVG path data of a path, coordinates snapped: M, L, Q, C and Z commands. */
juce::String toPathData (const juce::Path& path);

/** One group of the document under construction: shapes are given in window pixels and written
    in user space. Only filled shapes are written, so that an element's bounds are its paths'
    bounds, whatever the renderer does with strokes. */
class SvgGroup
{
public:
    explicit SvgGroup (juce::XmlElement& element);

    /** A child group with the given id (none when empty). */
    SvgGroup group (const juce::String& id);

    /** A filled path; an empty path is not written. */
    void fill (const juce::Path& windowPath, juce::Colour colour, const juce::String& id = {});

    void setAttribute (const juce::Identifier& name, const juce::String& value);

private:
    juce::XmlElement& element;
};

/** The root "svg" element with its attributes; `toText` gives the UTF-8 document. */
class SvgDocument
{
public:
    SvgDocument();

    SvgGroup root();
    juce::String toText() const;

private:
    std::unique_ptr<juce::XmlElement> svg;
};
} // namespace edgraphic
