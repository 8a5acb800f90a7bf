/*
 * Sets up the utility look and feel: the constructor builds the knob artwork, the tooltip window
 * and the file-browser icons, and registers the title-bar colours. The font methods decide how
 * text is set. getTypefaceForFont returns the one embedded typeface whatever font is asked for.
 * createFontForHeight picks only the style by height, and the label font goes through it.
 */
#include "util/LookAndFeel.h"

#include "util/LookAndFeel_KnobShapes.h"

#include <UtilityFontData.h>

namespace ux
{
namespace
{
// Hover time before a tooltip appears, handed to the tooltip window.
constexpr int tooltipDelayMs = 700;

// Height thresholds of createFontForHeight: below 20 regular, from 20 to below 50 thin, from 50 up
// ultra light.
constexpr float regularBelowHeight = 20.0f;
constexpr float thinBelowHeight = 50.0f;
// A text button's font is 0.6 of the button height, capped at 22: a 24-pixel button gets 14.4, and
// a 40-pixel one gets 22 instead of 24.
constexpr float textButtonFontScale = 0.6f;
constexpr float textButtonFontCap = 22.0f;

// The title bar and its buttons: dark chrome, light text.
constexpr juce::uint32 titleBarBackground = 0xff2a2a2f;
constexpr juce::uint32 titleBarLowerBand = 0xff202024;
constexpr juce::uint32 titleBarBottomLine = 0xff0b0b0d;
constexpr juce::uint32 titleBarText = 0xffd6d6da;
constexpr juce::uint32 windowButtonLayer1 = 0xff0e0e10;
constexpr juce::uint32 windowButtonLayer2 = 0xff414148;
constexpr juce::uint32 windowButtonLayer3 = 0x26ffffff;
constexpr juce::uint32 windowButtonSymbol = 0xffd8d8dc;

constexpr juce::uint32 folderColour = 0xffe3a445;
constexpr juce::uint32 documentColour = 0xffc9cbd1;

// Folder icon in a 100 x 86 box: a body from y 10 down, with a smaller tab overlapping its
// top-left corner, filled as one shape.
juce::Path folderShape()
{
    juce::Path p;
    p.addRoundedRectangle (0.0f, 10.0f, 100.0f, 76.0f, 6.0f);
    p.addRoundedRectangle (0.0f, 0.0f, 42.0f, 20.0f, 5.0f);
    return p;
}

// Document icon, 76 x 100: a rectangle whose top-right corner is cut off by a diagonal 24 units
// along each edge.
juce::Path documentShape()
{
    constexpr float width = 76.0f;
    constexpr float height = 100.0f;
    constexpr float fold = 24.0f;

    juce::Path p;
    p.startNewSubPath (0.0f, 0.0f);
    p.lineTo (width - fold, 0.0f);
    p.lineTo (width, fold);
    p.lineTo (width, height);
    p.lineTo (0.0f, height);
    p.closeSubPath();
    return p;
}
} // namespace

// The tooltip window has no parent, so it lives on the desktop and shows tooltips while this
// object exists.
LookAndFeel::LookAndFeel()
    : knobShapes (std::make_unique<KnobShapes>()), tooltipWindow (nullptr, tooltipDelayMs)
{
    folderImage.setPath (folderShape());
    folderImage.setFill (juce::Colour (folderColour));
    documentImage.setPath (documentShape());
    documentImage.setFill (juce::Colour (documentColour));
    setOwnColours();
}

// Clears the singleton's pointer when the framework deletes this object at shutdown.
LookAndFeel::~LookAndFeel() { clearSingletonInstance(); }

// Stores the title-bar and window-button colours under the OwnColourIds ids, so components drawn
// with this look and feel, such as the window buttons, get them from findColour.
void LookAndFeel::setOwnColours()
{
    setColour (titleBarBackgroundColourId, juce::Colour (titleBarBackground));
    setColour (titleBarLowerBandColourId, juce::Colour (titleBarLowerBand));
    setColour (titleBarBottomLineColourId, juce::Colour (titleBarBottomLine));
    setColour (titleBarTextColourId, juce::Colour (titleBarText));
    setColour (windowButtonLayer1ColourId, juce::Colour (windowButtonLayer1));
    setColour (windowButtonLayer2ColourId, juce::Colour (windowButtonLayer2));
    setColour (windowButtonLayer3ColourId, juce::Colour (windowButtonLayer3));
    setColour (windowButtonSymbolColourId, juce::Colour (windowButtonSymbol));
}

juce::Typeface::Ptr LookAndFeel::getTypefaceForFont (const juce::Font&)
{
    // The framework's typeface cache keeps what this returns, so it is built once per font.
    return juce::Typeface::createSystemTypefaceFor (UtilityFontData::embeddedFontData,
                                                    (size_t) UtilityFontData::embeddedFontDataSize);
}

// For example, 12 gives Regular, exactly 20 gives Thin and 50 gives Ultra Light.
juce::Font LookAndFeel::createFontForHeight (float height)
{
    const char* style = height < regularBelowHeight ? "Regular"
                        : height < thinBelowHeight  ? "Thin"
                                                    : "Ultra Light";
    return juce::Font ("Helvetica Neue", style, height);
}

juce::Font LookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return juce::Font (juce::jmin ((float) buttonHeight * textButtonFontScale, textButtonFontCap));
}

juce::Font LookAndFeel::getLabelFont (juce::Label& label)
{
    // Keeps the label's own font height and changes only the style.
    return createFontForHeight (label.getFont().getHeight());
}

void LookAndFeel::drawButtonText (juce::Graphics& g,
                                  juce::TextButton& button,
                                  bool isMouseOverButton,
                                  bool isButtonDown)
{
    // Draws the text the way LookAndFeel_V2 does, not through LookAndFeel_V3.
    juce::LookAndFeel_V2::drawButtonText (g, button, isMouseOverButton, isButtonDown);
}
} // namespace ux
