// Tabs and the file browser's images and go-up button.
#include "util/LookAndFeel.h"

namespace ux
{
namespace
{
constexpr juce::uint32 tabBarBackground = 0xff1a1a1a;
constexpr float focusedTabSaturation = 1.3f;
constexpr float disabledTabAlpha = 0.5f;
constexpr float disabledTextAlpha = 0.3f;
constexpr float hoverTextAlpha = 1.0f;
constexpr float idleTextAlpha = 0.8f;
constexpr float goUpArrowAlpha = 0.4f;

// Focus on the tab or any child raises saturation, and a disabled tab is drawn at half alpha.
juce::Colour tabColour (juce::TabBarButton& button)
{
    return button.getTabBackgroundColour()
        .withMultipliedSaturation (button.hasKeyboardFocus (true) ? focusedTabSaturation : 1.0f)
        .withMultipliedAlpha (button.isEnabled() ? 1.0f : disabledTabAlpha);
}

// The edges are filled again in the tab's own colour: invisible when it is opaque, denser
// lines when it is translucent. The side that faces the content stays open.
void fillTabEdges (juce::Graphics& g, juce::Rectangle<int> r, juce::TabbedButtonBar::Orientation o)
{
    // Each removeFrom call shrinks r, so later edges skip rows already filled. With tabs at the
    // top, the top, left and right lines are drawn, and the side lines start one row down.
    if (o != juce::TabbedButtonBar::TabsAtBottom)
        g.fillRect (r.removeFromTop (1));
    if (o != juce::TabbedButtonBar::TabsAtTop)
        g.fillRect (r.removeFromBottom (1));
    if (o != juce::TabbedButtonBar::TabsAtRight)
        g.fillRect (r.removeFromLeft (1));
    if (o != juce::TabbedButtonBar::TabsAtLeft)
        g.fillRect (r.removeFromRight (1));
}

// An explicitly set text colour wins over the computed one and ignores the hover and disabled
// alpha. The lookup goes from the button to the bar to the look and feel, then falls back to a
// colour contrasting with the fill.
juce::Colour tabTextColour (juce::TabBarButton& button,
                            juce::LookAndFeel& lookAndFeel,
                            juce::Colour fill,
                            bool isMouseOver,
                            bool isMouseDown)
{
    // Disabled text gets 0.3 alpha, hover or press gets full alpha, and idle text gets 0.8.
    const auto alpha = ! button.isEnabled()           ? disabledTextAlpha
                       : (isMouseOver || isMouseDown) ? hoverTextAlpha
                                                      : idleTextAlpha;
    const auto contrasting = fill.contrasting (1.0f).withMultipliedAlpha (alpha);

    auto* bar = button.findParentComponentOfClass<juce::TabbedButtonBar>();
    if (bar == nullptr)
        return contrasting;

    // The selected (toggled) tab reads the front-text id and the others read the ordinary tab-text
    // id.
    const auto id = button.getToggleState() ? juce::TabbedButtonBar::frontTextColourId
                                            : juce::TabbedButtonBar::tabTextColourId;
    if (button.isColourSpecified (id))
        return button.findColour (id);
    if (bar->isColourSpecified (id))
        return bar->findColour (id);
    if (lookAndFeel.isColourSpecified (id))
        return lookAndFeel.findColour (id);
    return contrasting;
}

// The layout is made in unrotated text coordinates. Left-side tabs rotate it a quarter turn
// anticlockwise from the area's bottom-left, so text reads upwards; right-side tabs rotate
// clockwise from the top-right.
juce::AffineTransform tabTextTransform (juce::TabbedButtonBar::Orientation o,
                                        juce::Rectangle<float> area)
{
    constexpr auto halfPi = juce::MathConstants<float>::halfPi;

    switch (o)
    {
        case juce::TabbedButtonBar::TabsAtLeft:
            return juce::AffineTransform::rotation (-halfPi).translated (area.getX(),
                                                                         area.getBottom());
        case juce::TabbedButtonBar::TabsAtRight:
            return juce::AffineTransform::rotation (halfPi).translated (area.getRight(),
                                                                        area.getY());
        case juce::TabbedButtonBar::TabsAtTop:
        case juce::TabbedButtonBar::TabsAtBottom:
        default:
            return juce::AffineTransform::translation (area.getX(), area.getY());
    }
}
} // namespace

void LookAndFeel::drawTabButton (juce::TabBarButton& button,
                                 juce::Graphics& g,
                                 bool isMouseOver,
                                 bool isMouseDown)
{
    // The cursor is set on each paint, so the tab shows a pointing hand without separate setup.
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);

    const auto activeArea = button.getActiveArea();
    const auto o = button.getTabbedButtonBar().getOrientation();
    const auto fill = tabColour (button);

    g.setColour (fill);
    g.fillRect (activeArea);
    fillTabEdges (g, activeArea, o);

    const auto textColour = tabTextColour (button, *this, fill, isMouseOver, isMouseDown);
    const auto area = button.getTextArea().toFloat();
    auto length = area.getWidth();
    auto depth = area.getHeight();
    // On a vertical bar the text runs along the tab's height, so length and depth are swapped
    // before the layout is built.
    if (button.getTabbedButtonBar().isVertical())
        std::swap (length, depth);

    juce::TextLayout layout;
    createTabTextLayout (button, length, depth, textColour, layout);

    // The transform is added without a saved state; the layout is the last thing drawn, so nothing
    // else is affected.
    g.addTransform (tabTextTransform (o, area));
    layout.draw (g, juce::Rectangle<float> (length, depth));
}

void LookAndFeel::drawTabbedButtonBarBackground (juce::TabbedButtonBar&, juce::Graphics& g)
{
    g.fillAll (juce::Colour (tabBarBackground));
}

// Nothing is drawn behind the front tab.
void LookAndFeel::drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int, int)
{
}

// Both images are members, so the pointers are owned by the look and feel and live as long as it
// does.
const juce::Drawable* LookAndFeel::getDefaultFolderImage() { return &folderImage; }

const juce::Drawable* LookAndFeel::getDefaultDocumentFileImage() { return &documentImage; }

// The caller takes ownership of the new button.
juce::Button* LookAndFeel::createFileBrowserGoUpButton()
{
    auto* goUpButton =
        new juce::DrawableButton ("up", juce::DrawableButton::ImageOnButtonBackground);

    juce::Path arrowPath;
    // The arrow runs up the middle of a 100-unit box from the bottom edge to the top, with a
    // 40-unit shaft and a 100-wide, 50-long head.
    arrowPath.addArrow ({ 50.0f, 100.0f, 50.0f, 0.0f }, 40.0f, 100.0f, 50.0f);

    juce::DrawablePath arrowImage;
    arrowImage.setFill (juce::Colours::white.withAlpha (goUpArrowAlpha));
    arrowImage.setPath (arrowPath);

    goUpButton->setImages (&arrowImage);
    return goUpButton;
}
} // namespace ux
