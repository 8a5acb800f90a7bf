/*
 * Builds the SVG as a juce::XmlElement tree: SvgDocument owns the root svg element, whose viewBox
 * is window-sized and starts at viewBoxX, viewBoxY, and each SvgGroup holds a reference to one
 * element in that tree. Drawing code adds nested g groups and filled path elements through
 * SvgGroup; each fill takes a path in window pixels, moves it into user space with windowToUser
 * and writes it as path data rounded to three decimals. Because groups refer into the document's
 * tree, they must not be used after their SvgDocument is destroyed.
 */
#include "tools/editor-graphic-generator/SvgDocument.h"

#include <cmath>

namespace edgraphic
{
namespace
{
constexpr double decimalsScale = 1000.0;

juce::String number (float value)
{
    // Trailing zeros and a bare point are dropped only when a point is present, so 12.5 prints as
    // "12.5" and 3 as "3", while 100 keeps its zeros.
    auto text = juce::String (snapped (value), 3);
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    // A tiny negative value rounds to negative zero, which would print as "-0".
    return text == "-0" ? juce::String ("0") : text;
}

juce::String point (float x, float y) { return number (x) + " " + number (y); }

juce::String colourText (juce::Colour colour)
{
    // Only the red, green and blue digits are written; alpha goes into fill-opacity.
    return "#" + colour.toDisplayString (false).toLowerCase();
}
} // namespace

juce::AffineTransform windowToUser()
{
    return juce::AffineTransform::translation (viewBoxX, viewBoxY);
}

float snapped (float value)
{
    // Rounds in double to the nearest thousandth, so 1.23456 becomes 1.235.
    return (float) (std::round ((double) value * decimalsScale) / decimalsScale);
}

juce::Path snapped (const juce::Path& path)
{
    juce::Path result;
    // The winding rule is carried over so even-odd rings and frames keep their holes.
    result.setUsingNonZeroWinding (path.isUsingNonZeroWinding());

    // Each coordinate is rounded on its own; the sequence of elements stays as it was.
    for (juce::Path::Iterator i (path); i.next();)
    {
        using Type = juce::Path::Iterator::PathElementType;
        switch (i.elementType)
        {
            case Type::startNewSubPath:
                result.startNewSubPath (snapped (i.x1), snapped (i.y1));
                break;
            case Type::lineTo:
                result.lineTo (snapped (i.x1), snapped (i.y1));
                break;
            case Type::quadraticTo:
                result.quadraticTo (snapped (i.x1), snapped (i.y1), snapped (i.x2), snapped (i.y2));
                break;
            case Type::cubicTo:
                result.cubicTo (snapped (i.x1),
                                snapped (i.y1),
                                snapped (i.x2),
                                snapped (i.y2),
                                snapped (i.x3),
                                snapped (i.y3));
                break;
            case Type::closePath:
                result.closeSubPath();
                break;
        }
    }
    return result;
}

juce::String toPathData (const juce::Path& path)
{
    juce::StringArray commands;
    for (juce::Path::Iterator i (path); i.next();)
    {
        using Type = juce::Path::Iterator::PathElementType;
        switch (i.elementType)
        {
            case Type::startNewSubPath:
                commands.add ("M" + point (i.x1, i.y1));
                break;
            case Type::lineTo:
                commands.add ("L" + point (i.x1, i.y1));
                break;
            case Type::quadraticTo:
                commands.add ("Q" + point (i.x1, i.y1) + " " + point (i.x2, i.y2));
                break;
            case Type::cubicTo:
                commands.add ("C" + point (i.x1, i.y1) + " " + point (i.x2, i.y2) + " "
                              + point (i.x3, i.y3));
                break;
            case Type::closePath:
                commands.add ("Z");
                break;
        }
    }
    // Commands are joined with no separator since each begins with its letter, giving data such as
    // "M0 0L10 0Z".
    return commands.joinIntoString ("");
}

SvgGroup::SvgGroup (juce::XmlElement& e) : element (e) {}

SvgGroup SvgGroup::group (const juce::String& id)
{
    auto* child = element.createNewChildElement ("g");
    // An empty id leaves the group without an id attribute.
    if (id.isNotEmpty())
        child->setAttribute ("id", id);
    return SvgGroup (*child);
}

void SvgGroup::fill (const juce::Path& windowPath, juce::Colour colour, const juce::String& id)
{
    // An empty path adds no element at all, so text that yields no outline leaves nothing behind.
    if (windowPath.isEmpty())
        return;

    auto* child = element.createNewChildElement ("path");
    if (id.isNotEmpty())
        child->setAttribute ("id", id);
    child->setAttribute ("fill", colourText (colour));
    // fill-opacity is written only for translucent colours, so opaque fills carry just the fill
    // colour.
    if (! colour.isOpaque())
        child->setAttribute ("fill-opacity", number (colour.getFloatAlpha()));
    // Paths built for even-odd filling, such as rings and frames, are marked evenodd so their
    // holes survive in the SVG.
    if (! windowPath.isUsingNonZeroWinding())
        child->setAttribute ("fill-rule", "evenodd");

    auto userPath = windowPath;
    // windowToUser adds the viewBox origin, so a window point lands where the viewBox shows it at
    // that same window position.
    userPath.applyTransform (windowToUser());
    child->setAttribute ("d", toPathData (userPath));
}

void SvgGroup::setAttribute (const juce::Identifier& name, const juce::String& value)
{
    element.setAttribute (name, value);
}

SvgDocument::SvgDocument() : svg (std::make_unique<juce::XmlElement> ("svg"))
{
    svg->setAttribute ("version", "1.1");
    svg->setAttribute ("xmlns", "http://www.w3.org/2000/svg");
    svg->setAttribute ("x", "0px");
    svg->setAttribute ("y", "0px");
    svg->setAttribute ("width", juce::String (windowWidth) + "px");
    svg->setAttribute ("height", juce::String (windowHeight) + "px");
    // The viewBox starts at the same offset windowToUser adds, so user coordinates map back onto
    // the window one to one.
    svg->setAttribute ("viewBox",
                       number (viewBoxX) + " " + number (viewBoxY) + " "
                           + juce::String (windowWidth) + " " + juce::String (windowHeight));
}

SvgGroup SvgDocument::root() { return SvgGroup (*svg); }

juce::String SvgDocument::toText() const
{
    juce::XmlElement::TextFormat format;
    // Lines end in a plain newline rather than JUCE's default carriage return and newline, and the
    // long wrap length keeps each element's attributes on one line.
    format.newLineChars = "\n";
    format.lineWrapLength = 100000;
    return svg->toString (format);
}
} // namespace edgraphic
