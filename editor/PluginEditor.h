#pragma once

#include "editor/PendingInputWakeup.h"
#include "editor/SvgToggleButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class PhasewrightAudioProcessor;

/** The plug-in's editor: a fixed 698 x 314 pixel window whose whole picture is one embedded
    vector graphic. Invisible SvgToggleButtons lie over the parts of the graphic they switch,
    and a combo box selects the speaker model.

    The controls write the processor's five settings directly; a change of model prepares the
    processor again at once, on the message thread, which reloads the impulse response while
    the audio thread waits for the processing lock.

    Message thread only, including updateFromProcessor, through which the processor shows
    restored settings in an open editor.
*/
class PluginEditor : public juce::AudioProcessorEditor,
                     public juce::FileDragAndDropTarget,
                     public juce::Timer,
                     public juce::Button::Listener,
                     public juce::ComboBox::Listener
{
public:
    static constexpr int width = 698;
    static constexpr int height = 314;

    explicit PluginEditor (PhasewrightAudioProcessor& processorToEdit);
    ~PluginEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    /** Makes every control show the processor's current settings, without notifications and
        without preparing the processor again. */
    void updateFromProcessor();

    /** The element of the graphic named id, or id with the suffix "_1_", "_2_" or "_3_" that
        a vector-drawing export appends: a depth-first search in pre-order from root. Null when
        nothing matches or root is null. */
    static juce::Component* findSvgElement (juce::Component* root, const juce::String& id);

    /** Scheme, host and path of the user manual that the manual link opens. */
    static const char* const manualAddress;

    void timerCallback() override;

private:
    void reprepare();
    void activityStep (bool fromHardBypassSwitch);
    void showAboutScreen();
    void showMainScreen();
    void showElement (const juce::String& id, bool shouldBeVisible);
    void bindButton (SvgToggleButton& button, const juce::String& elementName);
    void bindButtonToOneElement (SvgToggleButton& button, const juce::String& elementName);
    void hideStaticCurve (const juce::String& switchElementName);
    juce::Array<juce::Component*> modelControls() const;
    juce::Array<juce::Component*> mainScreenControls() const;
    float animationValue() const;
    void paintCurve (juce::Graphics& g, float t) const;

    PhasewrightAudioProcessor& processor;

    float animationStartTime = -1.0f;
    float animationFrom = 0.0f;
    float animationTo = 1.0f;

    juce::Component::SafePointer<juce::Component> mainContent;

    std::unique_ptr<SvgToggleButton> manualButton;
    std::unique_ptr<juce::Label> dragIrLabel;
    std::unique_ptr<juce::ComboBox> speakerModelBox;
    std::unique_ptr<SvgToggleButton> linearFullButton;
    std::unique_ptr<SvgToggleButton> linearButton;
    std::unique_ptr<SvgToggleButton> minimumButton;
    std::unique_ptr<SvgToggleButton> processingEnabledButton;
    std::unique_ptr<SvgToggleButton> hardBypassButton;
    std::unique_ptr<SvgToggleButton> closeAboutButton;
    std::unique_ptr<SvgToggleButton> showAboutButton;
    std::unique_ptr<SvgToggleButton> alignmentCurveButton;
    std::unique_ptr<SvgToggleButton> anechoicFlatCurveButton;
    std::unique_ptr<juce::Drawable> svgDrawable;
    PendingInputWakeup pendingInputWakeup{ *this };

    // Lets the editor tests reach the graphic and set the curve animation's clock.
    friend struct PluginEditorInspector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
