#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ux
{
/** A title-bar button of the utility look and feel: three stacked round shapes in the window-button
    colours with a symbol on top, smaller while pressed. The tick box draws itself with one too.

    Message thread only, like every component.
*/
class LookAndFeel_DocumentWindowButton : public juce::Button
{
public:
    LookAndFeel_DocumentWindowButton (const juce::String& name,
                                      juce::Colour colour,
                                      const juce::Path& normalShape,
                                      const juce::Path& toggledShape,
                                      float symbolScale);
    ~LookAndFeel_DocumentWindowButton() override;

    void paintButton (juce::Graphics&, bool isMouseOverButton, bool isButtonDown) override;

    /** Half the side of the background square, for a button of this size. */
    static float backgroundHalfSide (float width, float height, bool isButtonDown) noexcept;

private:
    juce::Colour colour;
    juce::Path normalShape;
    juce::Path toggledShape;
    float symbolScale;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel_DocumentWindowButton)
};
} // namespace ux
