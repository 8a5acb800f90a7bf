#include "tools/knob-artwork/ArtworkDesign.h"

namespace artwork_design
{
namespace
{
constexpr int bytesPerLine = 16;

juce::MemoryBlock streamOf (const juce::Path& path)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    path.writePathToStream (out);
    out.flush();
    return block;
}

juce::String byteArray (const juce::String& name, const juce::MemoryBlock& data)
{
    juce::String text;
    text << "const unsigned char " << name << "[] = {";
    for (size_t i = 0; i < data.getSize(); ++i)
    {
        text << (i % bytesPerLine == 0 ? "\n    " : " ");
        text << "0x"
             << juce::String::toHexString ((int) static_cast<juce::uint8> (data[i]))
                    .paddedLeft ('0', 2)
             << ",";
    }
    text << "\n};\n";
    return text;
}

juce::String floatLiteral (float v)
{
    auto text = juce::String (v, 4);
    if (! text.containsChar ('.'))
        text << ".0";
    return text + "f";
}

juce::String colourLiteral (juce::uint32 c)
{
    return "0x" + juce::String::toHexString ((juce::int64) c).paddedLeft ('0', 8);
}

juce::String gradientRow (const Gradient& g)
{
    juce::String text;
    text << "    // " << g.name << "\n    { " << colourLiteral (g.colour1) << ", "
         << colourLiteral (g.colour2) << ", " << colourLiteral (g.colour3) << ", "
         << floatLiteral (g.midPosition) << ", " << floatLiteral (g.from.x) << ", "
         << floatLiteral (g.from.y) << ", " << floatLiteral (g.to.x) << ", "
         << floatLiteral (g.to.y) << ", " << (g.radial ? "true" : "false") << " },\n";
    return text;
}
} // namespace

juce::String generateArtworkSource()
{
    juce::String text;
    text << "// Made by tools/knob-artwork (phasewright-knob-artwork); do not edit by hand.\n"
            "// clang-format off\n"
            "#include \"util/LookAndFeelArtwork.h\"\n\n"
            "namespace ux::artwork\n{\nnamespace\n{\n";

    const auto knobPaths = designKnobPaths();
    for (const auto& p : knobPaths)
        text << byteArray (p.name, streamOf (p.path)) << "\n";

    text << "} // namespace\n\nconst PathData knobPaths[knobPathCount] = {\n";
    for (const auto& p : knobPaths)
        text << "    { " << p.name << ", sizeof (" << p.name << ") },\n";
    text << "};\n\nconst GradientData knobGradients[knobGradientCount] = {\n";
    for (const auto& g : designKnobGradients())
        text << gradientRow (g);
    text << "};\n\n";

    for (const auto& s : designButtonShapes())
    {
        text << byteArray (s.name, streamOf (s.path));
        text << "const std::size_t " << s.name << "Size = sizeof (" << s.name << ");\n\n";
    }

    text << "} // namespace ux::artwork\n";
    return text;
}
} // namespace artwork_design
