#pragma once

#include "util/LookAndFeel.h"

namespace ux
{
/** The rotary knob's vector artwork, in a 48 x 48-unit square that turns about (24, 26).

    The value arc sits on the outer ring, the body stays put and the cap turns with the value;
    capPath1 is the outline that casts the knob's shadow. Drawn on the message thread only.
*/
struct LookAndFeel::KnobShapes
{
    KnobShapes();

    /** Value gradient over the wedge fromAngle..toAngle, the rest track over the remainder. */
    void drawRotaryValueArc (juce::Graphics&, float fromAngle, float toAngle) const;
    /** The fixed body under the cap. */
    void drawRotaryBody (juce::Graphics&) const;
    /** The cap turned to the value angle. */
    void drawRotaryPointer (juce::Graphics&, float angle) const;

    static constexpr float designSize = 48.0f;
    static constexpr float pivotX = 24.0f;
    static constexpr float pivotY = 26.0f;

    juce::Path trackPath;
    juce::Path restPath;
    juce::ColourGradient valueGradient;
    juce::Path valuePath;
    juce::ColourGradient bodyGradient1;
    juce::Path bodyPath1;
    juce::ColourGradient bodyGradient2;
    juce::Path bodyPath2;
    juce::ColourGradient bodyGradient3;
    juce::Path bodyPath3;
    juce::ColourGradient bodyGradient4;
    juce::Path bodyPath4;
    juce::ColourGradient capGradient1;
    juce::Path capPath1;
    juce::ColourGradient capGradient2;
    juce::Path capPath2;
    juce::ColourGradient capGradient3;
    juce::Path capPath3;
    juce::ColourGradient capGradient4;
    juce::Path capPath4;
    juce::ColourGradient capGradient5;
    juce::Path capPath5;
    juce::ColourGradient capGradient6;
    juce::Path capPath6;
    juce::Path capAccentPath1;
    juce::Path capAccentPath2;
    juce::ColourGradient capGradient7;
    juce::Path capPath7;
    juce::Path capHighlightPath1;
    juce::ColourGradient capGradient8;
    juce::Path capPath8;
    juce::Path capHighlightPath2;

private:
    void fillInWedge (juce::Graphics&, const juce::Path&, float fromAngle, float toAngle) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobShapes)
};
} // namespace ux
