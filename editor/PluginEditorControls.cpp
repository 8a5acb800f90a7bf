// What the editor's controls do: they write the processor's settings, prepare it again after a
// change of model, switch processing and hard bypass, and change between the main screen and
// the about screen.

#include "editor/PluginEditor.h"

#include "processor/PhasewrightAudioProcessor.h"

namespace
{
constexpr int animationTimerIntervalMs = 33;
constexpr double millisecondsPerSecond = 1000.0;
} // namespace

void PluginEditor::comboBoxChanged (juce::ComboBox* box)
{
    if (box != speakerModelBox.get())
        return;

    processor.speakerModel = speakerModelBox->getSelectedItemIndex();
    reprepare();
}

void PluginEditor::buttonClicked (juce::Button* button)
{
    // The radio buttons of a group turn each other off with notification, so a click that
    // changes the phase or bass model arrives here twice: first for the button being turned
    // off, with its own value, then for the one clicked. Both prepare the processor.
    if (button == manualButton.get())
    {
        juce::URL (manualAddress).launchInDefaultBrowser();
    }
    else if (button == linearFullButton.get())
    {
        processor.phaseModel = Full_Range;
        reprepare();
    }
    else if (button == linearButton.get())
    {
        processor.phaseModel = Linear_500Hz;
        reprepare();
    }
    else if (button == minimumButton.get())
    {
        processor.phaseModel = Minimum_Phase;
        reprepare();
    }
    else if (button == processingEnabledButton.get())
    {
        processor.processingEnabled = processingEnabledButton->getToggleState();
        activityStep (false);
    }
    else if (button == hardBypassButton.get())
    {
        processor.hardBypass = hardBypassButton->getToggleState();
        activityStep (true);
    }
    else if (button == closeAboutButton.get())
    {
        showMainScreen();
    }
    else if (button == showAboutButton.get())
    {
        showAboutScreen();
    }
    else if (button == alignmentCurveButton.get())
    {
        processor.bassModel = Natural_Bass;
        reprepare();
    }
    else if (button == anechoicFlatCurveButton.get())
    {
        processor.bassModel = Linear;
        reprepare();
    }
}

void PluginEditor::reprepare()
{
    auto& audioProcessor = static_cast<juce::AudioProcessor&> (processor);
    audioProcessor.prepareToPlay (processor.getSampleRate(), processor.getBlockSize());
}

void PluginEditor::activityStep (bool fromHardBypassSwitch)
{
    const auto active = processor.processingEnabled.load() && ! processor.hardBypass.load();

    animationStartTime =
        static_cast<float> (juce::Time::getMillisecondCounterHiRes() / millisecondsPerSecond);

    // The model controls are enabled exactly while the curve is blue, so their enablement
    // before this step is where the curve's colour starts from.
    animationFrom = linearFullButton->isEnabled() ? 1.0f : 0.0f;
    animationTo = active ? 1.0f : 0.0f;
    startTimer (animationTimerIntervalMs);

    if (fromHardBypassSwitch)
        processingEnabledButton->setEnabled (! processor.hardBypass.load());

    for (auto* control : modelControls())
        control->setEnabled (active);
}

juce::Array<juce::Component*> PluginEditor::modelControls() const
{
    return { linearFullButton.get(),        linearButton.get(),
             minimumButton.get(),           alignmentCurveButton.get(),
             anechoicFlatCurveButton.get(), speakerModelBox.get() };
}

juce::Array<juce::Component*> PluginEditor::mainScreenControls() const
{
    return { linearFullButton.get(),
             linearButton.get(),
             minimumButton.get(),
             alignmentCurveButton.get(),
             anechoicFlatCurveButton.get(),
             processingEnabledButton.get(),
             hardBypassButton.get(),
             speakerModelBox.get(),
             manualButton.get(),
             showAboutButton.get() };
}

void PluginEditor::showElement (const juce::String& id, bool shouldBeVisible)
{
    if (auto* element = findSvgElement (svgDrawable.get(), id))
        element->setVisible (shouldBeVisible);
}

void PluginEditor::showAboutScreen()
{
    showElement ("main-content", false);
    showElement ("about-content", true);

    // A click that turned this toggle button on has hidden its glyph; the screen needs it.
    showElement ("close-about-screen", true);

    closeAboutButton->setVisible (true);
    showAboutButton->setVisible (false);

    for (auto* control : mainScreenControls())
        control->setVisible (false);

    repaint();
}

void PluginEditor::showMainScreen()
{
    showElement ("main-content", true);
    showElement ("about-content", false);
    showElement ("show-about-screen", true);

    closeAboutButton->setVisible (false);
    showAboutButton->setVisible (true);

    for (auto* control : mainScreenControls())
        control->setVisible (true);

    repaint();
}

void PluginEditor::updateFromProcessor()
{
    speakerModelBox->setSelectedItemIndex (processor.speakerModel.load(),
                                           juce::dontSendNotification);

    alignmentCurveButton->setToggleState (processor.bassModel.load() == Natural_Bass,
                                          juce::dontSendNotification);
    anechoicFlatCurveButton->setToggleState (processor.bassModel.load() == Linear,
                                             juce::dontSendNotification);

    // The second activity step finds the model controls already set, so the curve takes its
    // new colour at once instead of sweeping.
    processingEnabledButton->setToggleState (processor.processingEnabled.load(),
                                             juce::dontSendNotification);
    buttonClicked (processingEnabledButton.get());
    hardBypassButton->setToggleState (processor.hardBypass.load(), juce::dontSendNotification);
    buttonClicked (hardBypassButton.get());

    linearFullButton->setToggleState (processor.phaseModel.load() == Full_Range,
                                      juce::dontSendNotification);
    linearButton->setToggleState (processor.phaseModel.load() == Linear_500Hz,
                                  juce::dontSendNotification);
    minimumButton->setToggleState (processor.phaseModel.load() == Minimum_Phase,
                                   juce::dontSendNotification);
}
