/*
 * Checks the colours of the product's look and feel against ARGB values written out in full.
 * frameworkColours holds JUCE's own colour ids, and ownColours holds the ids from ux. expectTable
 * walks a table and requires each id to be specified on the look and feel and to answer exactly
 * its value. Each table test also pins the table's size, so a row lost in an edit fails the test
 * instead of quietly dropping a check. The last test takes ids that neither table lists and
 * requires them to answer what a default LookAndFeel_V4 answers, so changing the listed colours
 * leaves the base's dark scheme in place everywhere else.
 */
#include "tests/editor/LookAndFeelFixture.h"
#include "util/OwnColourIds.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

namespace
{
// One row of a table: a label, the colour id, and the colour the look and feel must give for it.
struct ColourCase
{
    // Used only in failure messages. It is matched to the id by hand, so a wrong label misnames a
    // failure but does not change what is checked.
    const char* name;
    // Colour ids from JUCE's enums and from ux both fit in an int, so one row type serves both
    // tables.
    int id;
    // The value is compared exactly, through getARGB, with alpha in the top byte: 0x880091cd is
    // alpha 0x88 over RGB 0091cd. Even invisible colours must match in all bytes, so 0x002a2a2a
    // and 0x00000000 count as different though both draw nothing.
    juce::uint32 argb;
};

using namespace juce;

// The product's colours, written out as values (the derived ones included) rather than as the
// operations that produce them, so that the table also checks those operations.
const ColourCase frameworkColours[] = {
    { "TextButton::buttonColourId", TextButton::buttonColourId, 0xff1f1f1f },
    { "TextButton::buttonOnColourId", TextButton::buttonOnColourId, 0xff6e7182 },
    { "TextButton::textColourOffId", TextButton::textColourOffId, 0xffffffff },
    { "TextButton::textColourOnId", TextButton::textColourOnId, 0xffffffff },
    { "DrawableButton::textColourId", DrawableButton::textColourId, 0xff939393 },
    { "DrawableButton::backgroundColourId", DrawableButton::backgroundColourId, 0x00000000 },
    { "DrawableButton::backgroundOnColourId", DrawableButton::backgroundOnColourId, 0xffc6d509 },
    { "DrawableButton::textColourOnId", DrawableButton::textColourOnId, 0xff939393 },
    { "ToggleButton::textColourId", ToggleButton::textColourId, 0xffffffff },
    { "ToggleButton::tickColourId", ToggleButton::tickColourId, 0xff80cfe3 },
    { "ToggleButton::tickDisabledColourId", ToggleButton::tickDisabledColourId, 0xffffffff },
    { "HyperlinkButton::textColourId", HyperlinkButton::textColourId, 0xff939393 },
    { "TextEditor::backgroundColourId", TextEditor::backgroundColourId, 0x00000000 },
    { "TextEditor::textColourId", TextEditor::textColourId, 0xff939393 },
    { "TextEditor::highlightColourId", TextEditor::highlightColourId, 0xff0091cd },
    { "TextEditor::highlightedTextColourId", TextEditor::highlightedTextColourId, 0xffffffff },
    { "TextEditor::outlineColourId", TextEditor::outlineColourId, 0x00000000 },
    { "TextEditor::focusedOutlineColourId", TextEditor::focusedOutlineColourId, 0x880091cd },
    { "TextEditor::shadowColourId", TextEditor::shadowColourId, 0x00000000 },
    { "CaretComponent::caretColourId", CaretComponent::caretColourId, 0xff8f7cea },
    { "Label::backgroundColourId", Label::backgroundColourId, 0x00000000 },
    { "Label::textColourId", Label::textColourId, 0xffc6c6c6 },
    { "Label::outlineColourId", Label::outlineColourId, 0x00000000 },
    { "Label::backgroundWhenEditingColourId", Label::backgroundWhenEditingColourId, 0x002a2a2a },
    { "Label::textWhenEditingColourId", Label::textWhenEditingColourId, 0xff939393 },
    { "Label::outlineWhenEditingColourId", Label::outlineWhenEditingColourId, 0xff0091cd },
    { "ScrollBar::backgroundColourId", ScrollBar::backgroundColourId, 0xff555555 },
    { "ScrollBar::thumbColourId", ScrollBar::thumbColourId, 0xff808080 },
    { "ScrollBar::trackColourId", ScrollBar::trackColourId, 0xff666666 },
    { "TreeView::backgroundColourId", TreeView::backgroundColourId, 0x00000000 },
    { "TreeView::linesColourId", TreeView::linesColourId, 0xff3764b3 },
    { "TreeView::dragAndDropIndicatorColourId",
      TreeView::dragAndDropIndicatorColourId,
      0xff7e4e41 },
    { "TreeView::selectedItemBackgroundColourId",
      TreeView::selectedItemBackgroundColourId,
      0xff5f6e28 },
    { "PopupMenu::backgroundColourId", PopupMenu::backgroundColourId, 0xff666666 },
    { "PopupMenu::textColourId", PopupMenu::textColourId, 0xffb3b3b3 },
    { "PopupMenu::headerTextColourId", PopupMenu::headerTextColourId, 0xffb3b3b3 },
    { "PopupMenu::highlightedBackgroundColourId",
      PopupMenu::highlightedBackgroundColourId,
      0xff666666 },
    { "PopupMenu::highlightedTextColourId", PopupMenu::highlightedTextColourId, 0xff76b1c5 },
    { "ComboBox::backgroundColourId", ComboBox::backgroundColourId, 0xff1f1f1f },
    { "ComboBox::textColourId", ComboBox::textColourId, 0xff808080 },
    { "ComboBox::outlineColourId", ComboBox::outlineColourId, 0xff484848 },
    { "ComboBox::buttonColourId", ComboBox::buttonColourId, 0xffc0c0c0 },
    { "ComboBox::arrowColourId", ComboBox::arrowColourId, 0xff808080 },
    { "Slider::backgroundColourId", Slider::backgroundColourId, 0x00000000 },
    { "Slider::thumbColourId", Slider::thumbColourId, 0xff1a1a1a },
    { "Slider::trackColourId", Slider::trackColourId, 0xff2b2b2b },
    { "Slider::rotarySliderFillColourId", Slider::rotarySliderFillColourId, 0xff0091cd },
    { "Slider::rotarySliderOutlineColourId", Slider::rotarySliderOutlineColourId, 0xff1a1a1a },
    { "Slider::textBoxTextColourId", Slider::textBoxTextColourId, 0xffc6c6c6 },
    { "Slider::textBoxBackgroundColourId", Slider::textBoxBackgroundColourId, 0x30ffffff },
    { "Slider::textBoxHighlightColourId", Slider::textBoxHighlightColourId, 0xff1111ee },
    { "Slider::textBoxOutlineColourId", Slider::textBoxOutlineColourId, 0x00000000 },
    { "AlertWindow::backgroundColourId", AlertWindow::backgroundColourId, 0xff2b2b2b },
    { "AlertWindow::textColourId", AlertWindow::textColourId, 0xff808080 },
    { "AlertWindow::outlineColourId", AlertWindow::outlineColourId, 0x0f808080 },
    { "ProgressBar::backgroundColourId", ProgressBar::backgroundColourId, 0xff707070 },
    { "ProgressBar::foregroundColourId", ProgressBar::foregroundColourId, 0xffff0618 },
    { "TooltipWindow::backgroundColourId", TooltipWindow::backgroundColourId, 0xff3e3e3e },
    { "TooltipWindow::textColourId", TooltipWindow::textColourId, 0xffcacaca },
    { "TooltipWindow::outlineColourId", TooltipWindow::outlineColourId, 0xffcacaca },
    { "ListBox::backgroundColourId", ListBox::backgroundColourId, 0xff2b2b2b },
    { "ListBox::outlineColourId", ListBox::outlineColourId, 0xff484848 },
    { "ListBox::textColourId", ListBox::textColourId, 0xffb3b3b3 },
    { "Toolbar::backgroundColourId", Toolbar::backgroundColourId, 0x00000000 },
    { "Toolbar::separatorColourId", Toolbar::separatorColourId, 0xff4b60ab },
    { "Toolbar::buttonMouseOverBackgroundColourId",
      Toolbar::buttonMouseOverBackgroundColourId,
      0xff48e8c2 },
    { "Toolbar::buttonMouseDownBackgroundColourId",
      Toolbar::buttonMouseDownBackgroundColourId,
      0xff4f85ae },
    { "Toolbar::labelTextColourId", Toolbar::labelTextColourId, 0xff939393 },
    { "Toolbar::editingModeOutlineColourId", Toolbar::editingModeOutlineColourId, 0xff7f5e45 },
    { "TabbedComponent::backgroundColourId", TabbedComponent::backgroundColourId, 0x00000000 },
    { "TabbedComponent::outlineColourId", TabbedComponent::outlineColourId, 0x00000000 },
    { "TabbedButtonBar::tabOutlineColourId", TabbedButtonBar::tabOutlineColourId, 0xffd73b35 },
    { "TabbedButtonBar::tabTextColourId", TabbedButtonBar::tabTextColourId, 0xffe7e7e7 },
    { "TabbedButtonBar::frontOutlineColourId", TabbedButtonBar::frontOutlineColourId, 0xff05abdf },
    { "TabbedButtonBar::frontTextColourId", TabbedButtonBar::frontTextColourId, 0xffffffff },
    { "GroupComponent::outlineColourId", GroupComponent::outlineColourId, 0x00000000 },
    { "GroupComponent::textColourId", GroupComponent::textColourId, 0xff939393 },
    { "ResizableWindow::backgroundColourId", ResizableWindow::backgroundColourId, 0xff2b2b2b },
    { "DocumentWindow::textColourId", DocumentWindow::textColourId, 0xff939393 },
    { "DirectoryContentsDisplayComponent::highlightColourId",
      DirectoryContentsDisplayComponent::highlightColourId,
      0xff0091cd },
    { "DirectoryContentsDisplayComponent::textColourId",
      DirectoryContentsDisplayComponent::textColourId,
      0xffb3b3b3 },
    { "FileChooserDialogBox::titleTextColourId",
      FileChooserDialogBox::titleTextColourId,
      0xff808080 },
    { "FileSearchPathListComponent::backgroundColourId",
      FileSearchPathListComponent::backgroundColourId,
      0x00000000 },
    { "PropertyComponent::backgroundColourId", PropertyComponent::backgroundColourId, 0x00000000 },
    { "PropertyComponent::labelTextColourId", PropertyComponent::labelTextColourId, 0xff939393 },
    { "TextPropertyComponent::backgroundColourId",
      TextPropertyComponent::backgroundColourId,
      0x00000000 },
    { "TextPropertyComponent::textColourId", TextPropertyComponent::textColourId, 0xff939393 },
    { "TextPropertyComponent::outlineColourId",
      TextPropertyComponent::outlineColourId,
      0x00000000 },
    { "BooleanPropertyComponent::backgroundColourId",
      BooleanPropertyComponent::backgroundColourId,
      0x00000000 },
    { "BooleanPropertyComponent::outlineColourId",
      BooleanPropertyComponent::outlineColourId,
      0x00000000 },
    { "CodeEditorComponent::backgroundColourId",
      CodeEditorComponent::backgroundColourId,
      0x00000000 },
    { "CodeEditorComponent::highlightColourId",
      CodeEditorComponent::highlightColourId,
      0xff0091cd },
    { "CodeEditorComponent::defaultTextColourId",
      CodeEditorComponent::defaultTextColourId,
      0xff18c842 },
    { "CodeEditorComponent::lineNumberBackgroundId",
      CodeEditorComponent::lineNumberBackgroundId,
      0xff06bb72 },
    { "CodeEditorComponent::lineNumberTextId", CodeEditorComponent::lineNumberTextId, 0xff0ad47c },
    { "ColourSelector::backgroundColourId", ColourSelector::backgroundColourId, 0xff2b2b2b },
    { "ColourSelector::labelTextColourId", ColourSelector::labelTextColourId, 0xffc6c6c6 },
    { "KeyMappingEditorComponent::backgroundColourId",
      KeyMappingEditorComponent::backgroundColourId,
      0x00000000 },
    { "KeyMappingEditorComponent::textColourId",
      KeyMappingEditorComponent::textColourId,
      0xff939393 },
    { "LassoComponent::lassoFillColourId", LassoComponent<int>::lassoFillColourId, 0xff38df69 },
    { "LassoComponent::lassoOutlineColourId",
      LassoComponent<int>::lassoOutlineColourId,
      0xffc40a27 },
    { "BubbleComponent::backgroundColourId", BubbleComponent::backgroundColourId, 0x00000000 },
    { "BubbleComponent::outlineColourId", BubbleComponent::outlineColourId, 0x00000000 },
};

// The product's own ids. Four rows carry a hexadecimal string where the others carry a name, and
// that string only labels failures. Not every value here is opaque.
const ColourCase ownColours[] = {
    { "0xb000000", ux::ownColour0Id, 0xff7e7c66 },
    { "titleBarBackgroundColourId", ux::titleBarBackgroundColourId, 0xff2b2b2b },
    { "titleBarLowerBandColourId", ux::titleBarLowerBandColourId, 0xff1a1a1a },
    { "titleBarBottomLineColourId", ux::titleBarBottomLineColourId, 0xff333333 },
    { "0xb000004", ux::ownColour4Id, 0xffff1500 },
    { "titleBarTextColourId", ux::titleBarTextColourId, 0xffffffff },
    { "windowButtonLayer1ColourId", ux::windowButtonLayer1ColourId, 0xff1a1a1a },
    { "windowButtonLayer2ColourId", ux::windowButtonLayer2ColourId, 0xff161616 },
    { "windowButtonLayer3ColourId", ux::windowButtonLayer3ColourId, 0xff333333 },
    { "windowButtonSymbolColourId", ux::windowButtonSymbolColourId, 0xff4e4e4e },
    { "0xb000020", ux::ownColour20Id, 0xff2c2d30 },
    { "0xb000021", ux::ownColour21Id, 0xe736373f },
};

// Works on the fixture's lookAndFeel, the instance under test.
class LookAndFeelColours : public LookAndFeelFixture
{
protected:
    // Takes a half-open range, as std::begin and std::end give it, so a whole array is passed
    // without stating its length twice.
    void expectTable (const ColourCase* begin, const ColourCase* end)
    {
        // Each row is checked separately, and the checks use EXPECT, so one wrong colour does not
        // hide the rows after it.
        for (auto* entry = begin; entry != end; ++entry)
        {
            // isColourSpecified tells an id the look and feel actually sets from one it only
            // answers for by falling back, which a value check alone could miss when the fallback
            // happens to match.
            EXPECT_TRUE (lookAndFeel.isColourSpecified (entry->id)) << entry->name;
            // toDisplayString(true) includes the alpha, so a colour that is wrong only in its
            // alpha still shows the difference in the message.
            EXPECT_EQ (lookAndFeel.findColour (entry->id).getARGB(), entry->argb)
                << entry->name << " answers "
                << lookAndFeel.findColour (entry->id).toDisplayString (true);
        }
    }
};
} // namespace

TEST_F (LookAndFeelColours, EveryFrameworkIdOfTheTableAnswersItsValue)
{
    // The count must change along with the table, so adding or removing a row without updating 103
    // fails here and draws attention to the edit.
    EXPECT_EQ (std::size (frameworkColours), 103u);
    // Runs every framework row through both checks of expectTable.
    expectTable (std::begin (frameworkColours), std::end (frameworkColours));
}

TEST_F (LookAndFeelColours, EveryOwnIdAnswersItsValue)
{
    // Pins the own table at 12 rows, in the same way as the framework table.
    EXPECT_EQ (std::size (ownColours), 12u);
    // Own ids go through the same two checks: specified, and exactly equal.
    expectTable (std::begin (ownColours), std::end (ownColours));
}

TEST_F (LookAndFeelColours, IdsOutsideTheTableKeepTheDarkSchemeOfTheBase)
{
    // A default LookAndFeel_V4, the reference for every id the tables leave out.
    const juce::LookAndFeel_V4 base;
    // Some of these ids belong to classes the table overrides, such as ComboBox, TreeView and
    // DirectoryContentsDisplayComponent, and some to classes it does not touch. The test therefore
    // catches a change that spills from an overridden colour onto its neighbours.
    const int unlisted[] = { juce::MidiKeyboardComponent::whiteNoteColourId,
                             juce::MidiKeyboardComponent::keySeparatorLineColourId,
                             juce::ComboBox::focusedOutlineColourId,
                             juce::TreeView::oddItemsColourId,
                             juce::DirectoryContentsDisplayComponent::highlightedTextColourId,
                             juce::SidePanel::backgroundColour };

    // Each id is checked on its own, and failures name the id in hexadecimal.
    for (const auto id : unlisted)
    {
        // The base must specify the id itself. Otherwise both sides could return the same
        // fallback, and the comparison would prove nothing about the scheme.
        EXPECT_TRUE (base.isColourSpecified (id)) << juce::String::toHexString (id);
        // The Colour objects are compared whole, so alpha counts as well as RGB.
        EXPECT_EQ (lookAndFeel.findColour (id), base.findColour (id))
            << juce::String::toHexString (id);
    }
}
