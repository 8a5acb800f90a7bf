#include "editor/SvgToggleButton.h"

namespace
{
constexpr float hoveredAlpha = 1.0f;

// Slightly faded while the mouse is elsewhere, so that hovering reads as a highlight.
constexpr float restingAlpha = 0.9f;
} // namespace

SvgToggleButton::SvgToggleButton (const juce::String& buttonName) : juce::ToggleButton (buttonName)
{
    getToggleStateValue().addListener (this);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

SvgToggleButton::~SvgToggleButton() = default;

void SvgToggleButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::ToggleButton::mouseEnter (e);
    mouseIsOver = true;
    updateOpacity();
}

void SvgToggleButton::mouseExit (const juce::MouseEvent& e)
{
    juce::ToggleButton::mouseExit (e);
    mouseIsOver = false;
    updateOpacity();
}

void SvgToggleButton::mouseDown (const juce::MouseEvent& e)
{
    juce::ToggleButton::mouseDown (e);
    updateOpacity();
}

void SvgToggleButton::mouseUp (const juce::MouseEvent& e)
{
    juce::ToggleButton::mouseUp (e);
    updateOpacity();
}

void SvgToggleButton::enablementChanged()
{
    juce::ToggleButton::enablementChanged();
    valueChanged (getToggleStateValue());
    setMouseCursor (isEnabled() ? juce::MouseCursor::PointingHandCursor
                                : juce::MouseCursor::NormalCursor);
}

void SvgToggleButton::valueChanged (juce::Value& value)
{
    const auto shown = isEnabled() && static_cast<bool> (value.getValue());

    // The "off" element is set second, so an element that stands for both states is hidden
    // only while the button is on and enabled.
    if (onDrawable != nullptr)
        onDrawable->setVisible (shown);

    if (offDrawable != nullptr)
        offDrawable->setVisible (! shown);

    repaintParent();
}

void SvgToggleButton::paintButton (juce::Graphics&, bool, bool) {}

void SvgToggleButton::updateOpacity()
{
    const auto alpha = mouseIsOver && isEnabled() ? hoveredAlpha : restingAlpha;

    for (auto* element : { onDrawable, offDrawable })
        if (element != nullptr)
            element->setAlpha (alpha);

    repaintParent();
}

void SvgToggleButton::repaintParent()
{
    if (auto* parent = getParentComponent())
        parent->repaint();
}
