#pragma once

#include "util/OwnColourIds.h"
#include "util/Singleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

namespace ux
{
/** The flat look and feel of the utility namespace.

    Solid fills with 5-pixel corners, a fixed focus ring, a pointing-hand cursor on whatever can be
    clicked, one embedded typeface and a rotary knob drawn from vector artwork. One instance per
    process (getInstance), deleted by the framework at shutdown.

    Message thread only: every drawing and font method runs while components paint, and the knob
    shadow cache has no lock of its own. The singleton lock guards only the instance's creation.
*/
class LookAndFeel : public juce::LookAndFeel_V3,
                    public juce::DeletedAtShutdown,
                    public Singleton<LookAndFeel>
{
public:
    struct KnobShapes;

    /** Focus ring of buttons and combo boxes. */
    static constexpr juce::uint32 focusRingColour = 0xff0091cd;
    /** Corner size of the flat fills. */
    static constexpr float cornerSize = 5.0f;

    LookAndFeel();
    ~LookAndFeel() override;

    /** A font whose style follows its height: regular below 20, thin below 50, ultra light above.
     */
    static juce::Font createFontForHeight (float height);

    /** Rendered knob shadows by knob size; grows by one entry per size drawn. */
    const std::map<int, juce::Image>& getKnobShadowCache() const noexcept
    {
        return knobShadowCache;
    }

    //==============================================================================
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawButtonBackground (juce::Graphics&,
                               juce::Button&,
                               const juce::Colour& backgroundColour,
                               bool isMouseOverButton,
                               bool isButtonDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&,
                         juce::TextButton&,
                         bool isMouseOverButton,
                         bool isButtonDown) override;
    void drawTickBox (juce::Graphics&,
                      juce::Component&,
                      float x,
                      float y,
                      float w,
                      float h,
                      bool ticked,
                      bool isEnabled,
                      bool isMouseOverButton,
                      bool isButtonDown) override;

    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    const juce::Drawable* getDefaultFolderImage() override;
    const juce::Drawable* getDefaultDocumentFileImage() override;
    juce::Button* createFileBrowserGoUpButton() override;

    void drawComboBox (juce::Graphics&,
                       int width,
                       int height,
                       bool isButtonDown,
                       int buttonX,
                       int buttonY,
                       int buttonW,
                       int buttonH,
                       juce::ComboBox&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    void drawLinearSliderThumb (juce::Graphics&,
                                int x,
                                int y,
                                int width,
                                int height,
                                float sliderPos,
                                float minSliderPos,
                                float maxSliderPos,
                                juce::Slider::SliderStyle,
                                juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&,
                           int x,
                           int y,
                           int width,
                           int height,
                           float sliderPosProportional,
                           float rotaryStartAngle,
                           float rotaryEndAngle,
                           juce::Slider&) override;

    void drawCornerResizer (
        juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow&,
                                     juce::Graphics&,
                                     int w,
                                     int h,
                                     int titleSpaceX,
                                     int titleSpaceW,
                                     const juce::Image* icon,
                                     bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;

    void drawTabButton (juce::TabBarButton&,
                        juce::Graphics&,
                        bool isMouseOver,
                        bool isMouseDown) override;
    void drawTabbedButtonBarBackground (juce::TabbedButtonBar&, juce::Graphics&) override;
    void
    drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int w, int h) override;

    void drawGroupComponentOutline (juce::Graphics&,
                                    int width,
                                    int height,
                                    const juce::String& text,
                                    const juce::Justification& position,
                                    juce::GroupComponent&) override;

    void drawProgressBar (juce::Graphics&,
                          juce::ProgressBar&,
                          int width,
                          int height,
                          double progress,
                          const juce::String& textToShow) override;

    void drawStretchableLayoutResizerBar (juce::Graphics&,
                                          int w,
                                          int h,
                                          bool isVerticalBar,
                                          bool isMouseOver,
                                          bool isMouseDragging) override;

    //==============================================================================
    /** Flat thumb of a linear slider: a filled disc with an outline of the same colour. */
    static void drawThumbCircle (juce::Graphics&,
                                 float x,
                                 float y,
                                 float diameter,
                                 const juce::Colour& colour,
                                 float outlineThickness);

    /** Flat grey pointer of a two- or three-value slider; direction turns it in quarter turns. */
    static void drawThumbArrow (juce::Graphics&,
                                float x,
                                float y,
                                float diameter,
                                const juce::Colour& colour,
                                float outlineThickness,
                                int direction);

private:
    void setOwnColours();
    void drawProgressStripes (juce::Graphics&, juce::ProgressBar&, int width, int height);
    const juce::Image& knobShadowFor (float size, float scale);

    std::unique_ptr<KnobShapes> knobShapes;
    std::map<int, juce::Image> knobShadowCache;
    juce::DrawablePath folderImage;
    juce::DrawablePath documentImage;
    juce::TooltipWindow tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
};
} // namespace ux
