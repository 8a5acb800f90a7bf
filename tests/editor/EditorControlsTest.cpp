/*
 * Drives an opened editor with simulated clicks at fixed window positions and checks what reaches
 * the recording processor: its model and switch values and the list of preparations it recorded.
 * EditorControls opens the editor during setup, so its tests start clicking from the settings the
 * processor already holds. ControlsFromProcessor goes the other way. It writes settings straight
 * into the processor, before opening the editor or before calling updateFromProcessor, and then
 * reads every control's toggle and enabled state back.
 */
#include "EditorTestSupport.h"

namespace
{
using editor_test::blockSize;
using editor_test::OpenEditor;
using editor_test::runMessageLoop;
using editor_test::sampleRate;
namespace at = editor_test::at;
using Preparation = editor_test::RecordingProcessor::Preparation;

// Indices into the speaker selector's items. chooseSpeaker clicks the child at that index, and
// speakerModel is compared with the same number, so an index also serves as the model value.
constexpr int wren = 0, crane = 3;

// Long enough for a menu's own polling of the pointer to see it rest, press and release.
constexpr int menuPauseMs = 150;

// The expected preparations differ only in their three model values, so the sample rate and block
// size are filled in from the support header.
Preparation preparedWith (int phase, int bass, int speaker)
{
    return { sampleRate, blockSize, phase, bass, speaker };
}

// Opens the editor right after the base setup. ControlsFromProcessor derives from OpenEditor
// directly because it must choose whether settings are applied before or after open.
class EditorControls : public OpenEditor
{
protected:
    void SetUp() override
    {
        OpenEditor::SetUp();
        open();
    }

    /** Opens the selector's menu with a click and clicks the item at `index`. */
    void chooseSpeaker (int index)
    {
        click (at::speakerSelector);

        // The menu opens in a window of its own on top of the editor.
        runMessageLoop (300);
        auto& desktop = juce::Desktop::getInstance();
        // The newest desktop component is taken to be the menu. If no menu opened, it is the
        // editor window itself, which the next assertion catches.
        auto* menu = desktop.getComponent (desktop.getNumComponents() - 1);
        ASSERT_NE (menu, editor.get()) << "no menu opened";
        // The four children are taken as the items in order, so a different count stops the test
        // before the index is used.
        ASSERT_EQ (menu->getNumChildComponents(), 4);
        auto* item = menu->getChildComponent (index);
        // The click goes to the item's centre in the menu's own coordinates.
        editor_test::clickAt (*menu, item->getBounds().getCentre(), menuPauseMs);
        // Lets the menu close and the choice reach the processor before the caller checks it.
        runMessageLoop (200);
    }

    /** Every model setting and every preparation, to show that nothing changed. */
    auto snapshotOfModels() const
    {
        // A tuple compares with ==, so one EXPECT_EQ covers all four values. Any new preparation
        // changes the size, so the size alone shows whether one happened.
        return std::tuple (processor.phaseModel.load(),
                           processor.bassModel.load(),
                           processor.speakerModel.load(),
                           processor.preparations.size());
    }
};

// A click that moves a radio group's selection reaches the button turned off first and the
// clicked one second; each prepares with the value it writes.
struct RadioClick
{
    // Becomes the test name's suffix through the instantiation's naming lambda.
    const char* name;
    juce::Point<int> position;
    std::vector<Preparation> expected;
};

class RadioGroupClicks : public EditorControls, public ::testing::WithParamInterface<RadioClick>
{
};

TEST_P (RadioGroupClicks, PrepareWithTheOldAndThenTheNewValue)
{
    click (GetParam().position);

    // Vector equality checks both the count and the order of the preparations.
    EXPECT_EQ (processor.preparations, GetParam().expected);
    // Asserted before back(), which must not be called on an empty vector.
    ASSERT_FALSE (processor.preparations.empty());
    const auto& last = processor.preparations.back();
    // The processor must end on the values it prepared last, not on the intermediate values.
    EXPECT_EQ (processor.phaseModel.load(), last.phaseModel);
    EXPECT_EQ (processor.bassModel.load(), last.bassModel);
    EXPECT_TRUE (buttonAt (GetParam().position)->getToggleState());
}

// The first three cases move a selection and expect two preparations. The last two click the
// button that is already on and expect only one, with the unchanged values.
INSTANTIATE_TEST_SUITE_P (
    Editor,
    RadioGroupClicks,
    ::testing::Values (RadioClick{ "LinearPhase",
                                   at::linear,
                                   { preparedWith (Full_Range, Natural_Bass, wren),
                                     preparedWith (Linear_500Hz, Natural_Bass, wren) } },
                       RadioClick{ "MinimumPhase",
                                   at::minimum,
                                   { preparedWith (Full_Range, Natural_Bass, wren),
                                     preparedWith (Minimum_Phase, Natural_Bass, wren) } },
                       RadioClick{ "LinearBass",
                                   at::anechoicFlatCurve,
                                   { preparedWith (Full_Range, Natural_Bass, wren),
                                     preparedWith (Full_Range, Linear, wren) } },
                       RadioClick{ "SelectedPhaseAgain",
                                   at::linearFull,
                                   { preparedWith (Full_Range, Natural_Bass, wren) } },
                       RadioClick{ "SelectedBassAgain",
                                   at::alignmentCurve,
                                   { preparedWith (Full_Range, Natural_Bass, wren) } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (EditorControls, SpeakerSelectorPreparesOnceWithTheChosenSpeaker)
{
    chooseSpeaker (crane);

    EXPECT_EQ (processor.speakerModel.load(), crane);
    EXPECT_EQ (processor.preparations,
               std::vector<Preparation> ({ preparedWith (Full_Range, Natural_Bass, crane) }));
}

// The second click on the processing switch turns it back on, so the hard-bypass click is made
// with processing enabled. None of the three clicks may prepare.
TEST_F (EditorControls, SwitchesSetTheirFlagsWithoutPreparing)
{
    click (at::processingSwitch);
    EXPECT_FALSE (processor.processingEnabled.load());
    click (at::processingSwitch);
    EXPECT_TRUE (processor.processingEnabled.load());
    click (at::hardBypass);
    EXPECT_TRUE (processor.hardBypass.load());

    EXPECT_TRUE (processor.preparations.empty());
}

// With processing off or hard bypass on, a click on any model control changes nothing, and
// the selector's menu does not open.
TEST_F (EditorControls, DisabledModelControlsCannotChangeAModel)
{
    // Each pass turns the switch back at its end, so the second pass starts from an active editor
    // again.
    for (const auto inactivatingSwitch : { at::processingSwitch, at::hardBypass })
    {
        SCOPED_TRACE (inactivatingSwitch.toString());
        click (inactivatingSwitch);
        const auto before = snapshotOfModels();

        for (const auto control : { at::linear,
                                    at::minimum,
                                    at::anechoicFlatCurve,
                                    at::linearFull,
                                    at::speakerSelector })
        {
            click (control);
            click (control);
        }

        // Gives any menu window time to appear before the desktop components are counted.
        runMessageLoop (300);
        EXPECT_EQ (snapshotOfModels(), before);
        // One component means only the editor's own window exists.
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 1) << "a menu opened";

        // Switching back makes them work again.
        click (inactivatingSwitch);
        // Clicking linear and then linearFull shows that both directions work. It also leaves the
        // phase back at Full_Range before the next pass.
        click (at::linear);
        EXPECT_EQ (processor.phaseModel.load(), Linear_500Hz);
        click (at::linearFull);
        EXPECT_EQ (processor.phaseModel.load(), Full_Range);
    }
}

TEST_F (EditorControls, HardBypassDisablesTheProcessingSwitchAndKeepsItsState)
{
    click (at::processingSwitch);
    ASSERT_FALSE (processor.processingEnabled.load());

    // With bypass on, the click on the disabled processing switch must leave processingEnabled
    // false.
    click (at::hardBypass);
    click (at::processingSwitch);
    EXPECT_FALSE (processor.processingEnabled.load());
    EXPECT_FALSE (buttonAt (at::processingSwitch)->isEnabled());

    // Bypass off: the switch comes back off, and the model controls follow it.
    click (at::hardBypass);
    // The switch shows the off state it had before bypass, and the model controls stay disabled
    // because processing is off.
    EXPECT_TRUE (buttonAt (at::processingSwitch)->isEnabled());
    EXPECT_FALSE (buttonAt (at::processingSwitch)->getToggleState());
    EXPECT_FALSE (buttonAt (at::linear)->isEnabled());

    click (at::processingSwitch);
    EXPECT_TRUE (processor.processingEnabled.load());
    EXPECT_TRUE (buttonAt (at::linear)->isEnabled());
}

TEST_F (EditorControls, TheAboutScreenMakesEveryMainScreenControlInert)
{
    click (at::showAbout);
    const auto before = snapshotOfModels();
    const auto processing = processor.processingEnabled.load();
    const auto bypass = processor.hardBypass.load();

    for (const auto control : { at::linear,
                                at::minimum,
                                at::anechoicFlatCurve,
                                at::linearFull,
                                at::alignmentCurve,
                                at::speakerSelector,
                                at::processingSwitch,
                                at::hardBypass,
                                at::manual,
                                at::showAbout })
    {
        // No control is found at any of these positions while the about screen is shown, including
        // showAbout itself, so each click meets no control.
        EXPECT_EQ (controlAt (control), nullptr) << control.toString();
        click (control);
    }

    runMessageLoop (300);
    EXPECT_EQ (snapshotOfModels(), before);
    EXPECT_EQ (processor.processingEnabled.load(), processing);
    EXPECT_EQ (processor.hardBypass.load(), bypass);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 1) << "a menu opened";

    // Back on the main screen every control works as before.
    click (at::closeAbout);
    // Asserted first, because buttonAt gives nullptr where no button is found.
    ASSERT_NE (buttonAt (at::linear), nullptr);
    EXPECT_TRUE (buttonAt (at::linear)->isEnabled());
    click (at::linear);
    EXPECT_EQ (processor.phaseModel.load(), Linear_500Hz);
}

TEST_F (EditorControls, TheCloseButtonOnlyExistsOnTheAboutScreen)
{
    EXPECT_EQ (controlAt (at::closeAbout), nullptr);
    click (at::showAbout);
    EXPECT_NE (controlAt (at::closeAbout), nullptr);
    click (at::closeAbout);
    EXPECT_EQ (controlAt (at::closeAbout), nullptr);
    EXPECT_NE (controlAt (at::showAbout), nullptr);
}

// The name becomes the test suffix. The other fields mirror the processor values that apply
// writes.
struct Settings
{
    const char* name;
    bool processingEnabled;
    bool hardBypass;
    int phase;
    int bass;
    int speaker;
};

// Writes the processor's values directly without going through the editor, so no preparation is
// expected, and expectControlsShow checks that the list stays empty.
void apply (PhasewrightAudioProcessor& processor, const Settings& s)
{
    processor.processingEnabled = s.processingEnabled;
    processor.hardBypass = s.hardBypass;
    processor.phaseModel = s.phase;
    processor.bassModel = s.bass;
    processor.speakerModel = s.speaker;
}

class ControlsFromProcessor : public OpenEditor, public ::testing::WithParamInterface<Settings>
{
protected:
    // Runs the message loop first so any asynchronous update of the controls happens before they
    // are read.
    void expectControlsShow (const Settings& s)
    {
        runMessageLoop();
        // Model controls are enabled only when processing is on and bypass is off. For example,
        // "HardBypass" (true, true) gives inactive, and so does "ProcessingOff" (false, false).
        const auto active = s.processingEnabled && ! s.hardBypass;
        const std::pair<juce::Point<int>, bool> toggles[] = {
            { at::linearFull, s.phase == Full_Range },
            { at::linear, s.phase == Linear_500Hz },
            { at::minimum, s.phase == Minimum_Phase },
            { at::alignmentCurve, s.bass == Natural_Bass },
            { at::anechoicFlatCurve, s.bass == Linear },
        };

        for (const auto& [position, on] : toggles)
        {
            auto* button = buttonAt (position);
            ASSERT_NE (button, nullptr);
            EXPECT_EQ (button->getToggleState(), on) << position.toString();
            EXPECT_EQ (button->isEnabled(), active) << position.toString();
        }

        ASSERT_NE (selector(), nullptr);
        // The speaker value is used directly as the selector's item index.
        EXPECT_EQ (selector()->getSelectedItemIndex(), s.speaker);
        EXPECT_EQ (selector()->isEnabled(), active);
        EXPECT_EQ (buttonAt (at::processingSwitch)->getToggleState(), s.processingEnabled);
        // Only hard bypass disables the processing switch, whatever the switch's own state.
        EXPECT_EQ (buttonAt (at::processingSwitch)->isEnabled(), ! s.hardBypass);
        EXPECT_EQ (buttonAt (at::hardBypass)->getToggleState(), s.hardBypass);

        // The curve takes its colour at once.
        EXPECT_EQ (PluginEditorInspector::animationFrom (*editor),
                   PluginEditorInspector::animationTo (*editor));
        // Nothing animates after opening or updating: from equals to, at 1 when active and 0
        // otherwise. For example, "Active" expects 1 and "BothOff" expects 0.
        EXPECT_EQ (PluginEditorInspector::animationTo (*editor), active ? 1.0f : 0.0f);
        EXPECT_TRUE (processor.preparations.empty());
    }
};

TEST_P (ControlsFromProcessor, AnEditorOpensWithTheProcessorsSettings)
{
    apply (processor, GetParam());
    open();
    expectControlsShow (GetParam());
}

TEST_P (ControlsFromProcessor, UpdateFromProcessorSetsEveryControlWithoutPreparing)
{
    open();
    apply (processor, GetParam());
    editor->updateFromProcessor();
    expectControlsShow (GetParam());

    // And back to the defaults.
    const Settings defaults{ "Defaults", true, false, Full_Range, Natural_Bass, wren };
    apply (processor, defaults);
    editor->updateFromProcessor();
    expectControlsShow (defaults);
}

INSTANTIATE_TEST_SUITE_P (
    Editor,
    ControlsFromProcessor,
    ::testing::Values (Settings{ "ProcessingOff", false, false, Linear_500Hz, Linear, 1 },
                       Settings{ "HardBypass", true, true, Minimum_Phase, Linear, 3 },
                       Settings{ "BothOff", false, true, Full_Range, Natural_Bass, 2 },
                       Settings{ "Active", true, false, Minimum_Phase, Linear, 3 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// 7 is past the selector's items, and a selected id of 0 means no item is selected.
TEST_F (OpenEditor, AnUnknownSpeakerLeavesTheSelectorEmpty)
{
    processor.speakerModel = 7;
    open();
    ASSERT_NE (selector(), nullptr);
    EXPECT_EQ (selector()->getSelectedId(), 0);
}

TEST_F (OpenEditor, DeclinesFileDrags)
{
    open();
    EXPECT_FALSE (editor->isInterestedInFileDrag ({ "/tmp/impulse.wav" }));
}
} // namespace
