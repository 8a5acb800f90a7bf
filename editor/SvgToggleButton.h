#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** An invisible toggle button whose looks are two elements of the editor's vector graphic.

    The editor places it over the part of the graphic it stands for. The button shows its "on"
    element while it is on and enabled and its "off" element otherwise, and brings both to full
    opacity while the mouse is over it. The elements belong to a drawable that the editor paints
    itself, so every change ends with a repaint of the parent.

    Message thread only. The elements are not owned: the editor deletes every button before the
    drawable that holds them.
*/
class SvgToggleButton : public juce::ToggleButton, private juce::Value::Listener
{
public:
    explicit SvgToggleButton (const juce::String& buttonName);
    ~SvgToggleButton() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void enablementChanged() override;

    /** Shows the element that matches the toggle state held in value and the enablement. The
        editor calls it once after assigning the elements. */
    void valueChanged (juce::Value& value) override;

    /** Shown while the button is on and enabled; may be null. */
    juce::Component* onDrawable = nullptr;

    /** Shown otherwise; may be null, and may be the same element as onDrawable. */
    juce::Component* offDrawable = nullptr;

protected:
    void paintButton (juce::Graphics& g,
                      bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

private:
    void updateOpacity();
    void repaintParent();

    bool mouseIsOver = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SvgToggleButton)
};
