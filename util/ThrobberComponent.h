#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ux
{
/** A busy indicator: eight dots on a circle whose sizes pulse in a wave that turns clockwise once a
    second. It keeps itself animated by asking for the next paint from every paint, so it costs
    frames only while it is showing.

    Message thread only, like every component.
*/
class ThrobberComponent : public juce::Component
{
public:
    ~ThrobberComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The colour of the dots. */
    juce::Colour colour{ juce::Colours::white };

    /** Dot radius of dot i (0…7) at phase φ, in a component whose smaller half-side is r. */
    static float dotRadius (int i, float phase, float r);
    /** Angle of dot i, clockwise on screen from three o'clock. */
    static float dotAngle (int i);
    /** Distance of the dots' centres from the component's centre. */
    static float orbitRadius (float r);

private:
    JUCE_LEAK_DETECTOR (ThrobberComponent)
};
} // namespace ux
