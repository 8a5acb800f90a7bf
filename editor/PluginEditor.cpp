// Construction, layout and the search for the graphic's elements. What the controls do lives in
// PluginEditorControls.cpp, the painting and the curve animation in PluginEditorPainting.cpp.

#include "editor/PluginEditor.h"

#include "editor/EditorPalette.h"
#include "editor/EditorResources.h"
#include "processor/PhasewrightAudioProcessor.h"

namespace
{
// The framework makes buttons with the same nonzero id mutually exclusive. The three phase buttons
// and the two curve buttons each form such a group, and 0 leaves a button independent.
constexpr int phaseRadioGroup = 2;
constexpr int bassRadioGroup = 1;
constexpr int noRadioGroup = 0;

// A vector-drawing export makes ids unique by appending these to repeated names.
const char* const idSuffixes[] = { "", "_1_", "_2_", "_3_" };

// A plain aggregate, so the layout table in resized can write each rectangle as four numbers in
// braces.
struct Bounds
{
    int x, y, width, height;

    juce::Rectangle<int> toRectangle() const { return { x, y, width, height }; }
};
} // namespace

const char* const PluginEditor::manualAddress =
    "https://www.zelkaudio.com/downloads/Zelk-Phasewright-Manual.pdf";

PluginEditor::PluginEditor (PhasewrightAudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit), processor (processorToEdit)
{
    // Shared setup for every SvgToggleButton: empty text, the given radio group and the editor as
    // listener. The returned unique_ptr keeps ownership; addAndMakeVisible only makes the button a
    // child.
    auto addButton = [this] (const char* name, int radioGroup)
    {
        auto button = std::make_unique<SvgToggleButton> (name);
        addAndMakeVisible (*button);
        button->setButtonText ({});
        button->setRadioGroupId (radioGroup);
        button->addListener (this);
        return button;
    };

    manualButton = addButton ("new button", noRadioGroup);

    dragIrLabel =
        std::make_unique<juce::Label> ("new label",
                                       juce::translate ("DRAG IR INTO WINDOW FOR TESTING"));
    addAndMakeVisible (*dragIrLabel);
    dragIrLabel->setEditable (false, false, false);

    speakerModelBox = std::make_unique<juce::ComboBox> ("new combo box");
    addAndMakeVisible (*speakerModelBox);
    speakerModelBox->setEditableText (false);
    speakerModelBox->setJustificationType (juce::Justification::centredLeft);
    speakerModelBox->setTextWhenNothingSelected ({});
    speakerModelBox->setTextWhenNoChoicesAvailable ("(no choices)");
    // Item ids start at 1 because a ComboBox reserves 0 for no selection.
    speakerModelBox->addItem (juce::translate ("Wren"), 1);
    speakerModelBox->addItem (juce::translate ("Finch"), 2);
    speakerModelBox->addItem (juce::translate ("Heron"), 3);
    speakerModelBox->addItem (juce::translate ("Crane"), 4);
    speakerModelBox->addListener (this);

    // The toggle states below are a new processor's defaults; updateFromProcessor replaces them
    // with the actual settings before the editor is first shown.
    linearFullButton = addButton ("new toggle button", phaseRadioGroup);
    linearFullButton->setToggleState (true, juce::dontSendNotification);
    linearButton = addButton ("new toggle button", phaseRadioGroup);
    minimumButton = addButton ("new toggle button", phaseRadioGroup);

    processingEnabledButton = addButton ("new toggle button", noRadioGroup);
    processingEnabledButton->setToggleState (true, juce::dontSendNotification);
    hardBypassButton = addButton ("new toggle button", noRadioGroup);

    closeAboutButton = addButton ("new button", noRadioGroup);
    showAboutButton = addButton ("new button", noRadioGroup);

    alignmentCurveButton = addButton ("new toggle button", bassRadioGroup);
    alignmentCurveButton->setToggleState (true, juce::dontSendNotification);
    anechoicFlatCurveButton = addButton ("new toggle button", bassRadioGroup);

    const auto document = EditorResources::graphicDocument();
    svgDrawable = juce::Drawable::createFromImageData (document.data, document.size);
    setSize (width, height);

    // Every bind below searches the graphic's tree, so they must follow its creation. A name not
    // found leaves that button's pointer null.
    bindButton (*processingEnabledButton, "processing-enabled");
    hideStaticCurve ("processing-enabled-on");
    hideStaticCurve ("processing-enabled-off");
    bindButton (*hardBypassButton, "hard-bypass");
    bindButton (*linearFullButton, "linear-full");
    bindButton (*linearButton, "linear");
    bindButton (*minimumButton, "minimum");
    bindButton (*alignmentCurveButton, "zelk-alignement-curve");
    bindButton (*anechoicFlatCurveButton, "anechoic-flat-curve");
    bindButtonToOneElement (*showAboutButton, "show-about-screen");
    bindButtonToOneElement (*closeAboutButton, "close-about-screen");

    speakerModelBox->setColour (juce::ComboBox::backgroundColourId, EditorPalette::transparent);
    speakerModelBox->setColour (juce::ComboBox::textColourId, EditorPalette::white);
    speakerModelBox->setColour (juce::ComboBox::outlineColourId, EditorPalette::outline);
    speakerModelBox->setColour (juce::ComboBox::buttonColourId, EditorPalette::active);
    speakerModelBox->setColour (juce::ComboBox::arrowColourId, EditorPalette::active);

    setColour (juce::PopupMenu::highlightedBackgroundColourId, EditorPalette::outline);
    setColour (juce::PopupMenu::backgroundColourId, EditorPalette::outline);
    setColour (juce::PopupMenu::highlightedTextColourId, EditorPalette::white);
    setColour (juce::PopupMenu::textColourId, EditorPalette::black);

    // As a SafePointer it reads as null if the element is deleted; it is also null when the
    // graphic has no element of that name.
    mainContent = findSvgElement (svgDrawable.get(), "main-content");

    // Goes through the same handling as a click on the close button, so the editor opens on
    // whatever screen that click leaves.
    buttonClicked (closeAboutButton.get());
    updateFromProcessor();

    // The label belongs to a way of loading impulse responses for testing that the product
    // does not offer; it stays hidden.
    dragIrLabel->setVisible (false);
}

PluginEditor::~PluginEditor()
{
    // Every button points into the drawable's tree, so the buttons go first.
    manualButton.reset();
    dragIrLabel.reset();
    speakerModelBox.reset();
    linearFullButton.reset();
    linearButton.reset();
    minimumButton.reset();
    processingEnabledButton.reset();
    hardBypassButton.reset();
    closeAboutButton.reset();
    showAboutButton.reset();
    alignmentCurveButton.reset();
    anechoicFlatCurveButton.reset();
    svgDrawable.reset();
}

void PluginEditor::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // The positions assume the fixed 698 x 314 size, where the entries given relative to w and h
    // resolve to fixed points. For example, the manual button sits at (665, 9) and the show-about
    // button at (49, 33).
    const std::pair<juce::Component*, Bounds> layout[] = {
        { manualButton.get(), { w - 33, h - 305, 30, 24 } },
        { dragIrLabel.get(), { 0, 288, 696, 24 } },
        { speakerModelBox.get(), { 277, 120, 137, 32 } },
        { linearFullButton.get(), { 472, 128, 144, 32 } },
        { linearButton.get(), { 472, 176, 144, 32 } },
        { minimumButton.get(), { 472, 224, 144, 32 } },
        { processingEnabledButton.get(), { 88, 144, 48, 48 } },
        { hardBypassButton.get(), { 48, 216, 168, 16 } },
        { closeAboutButton.get(), { w - 682, h - 290, 17, 24 } },
        { showAboutButton.get(), { w - 649, h - 281, 136, 40 } },
        { alignmentCurveButton.get(), { 288, 176, 112, 32 } },
        { anechoicFlatCurveButton.get(), { 288, 224, 112, 32 } },
    };

    // Null entries are skipped, so a control not yet created or already reset is left alone.
    for (const auto& [child, bounds] : layout)
        if (child != nullptr)
            child->setBounds (bounds.toRectangle());
}

juce::Component* PluginEditor::findSvgElement (juce::Component* root, const juce::String& id)
{
    if (root == nullptr)
        return nullptr;

    const auto& name = root->getName();

    // The plain id is tried first, then each export suffix. So "minimum-on" matches a node named
    // "minimum-on_1_", but "linear" never matches "linear-full".
    for (const auto* suffix : idSuffixes)
        if (name == id + suffix)
            return root;

    // Children are searched in order and depth first, so the first match in document order wins
    // even if a later branch also has one.
    for (auto* child : root->getChildren())
        if (auto* found = findSvgElement (child, id))
            return found;

    return nullptr;
}

void PluginEditor::bindButton (SvgToggleButton& button, const juce::String& elementName)
{
    // For "hard-bypass" the elements sought are "hard-bypass-off" and "hard-bypass-on", each
    // possibly carrying an export suffix.
    button.offDrawable = findSvgElement (svgDrawable.get(), elementName + "-off");
    button.onDrawable = findSvgElement (svgDrawable.get(), elementName + "-on");
    // Runs the button's value-change handling with its current state straight after binding,
    // rather than waiting for the first toggle.
    button.valueChanged (button.getToggleStateValue());
}

void PluginEditor::bindButtonToOneElement (SvgToggleButton& button, const juce::String& elementName)
{
    // Both pointers name the same element, so one part of the graphic serves for either state.
    button.offDrawable = findSvgElement (svgDrawable.get(), elementName);
    button.onDrawable = findSvgElement (svgDrawable.get(), elementName);
    button.valueChanged (button.getToggleStateValue());
}

void PluginEditor::hideStaticCurve (const juce::String& switchElementName)
{
    // paint draws the curve itself, in colours that follow the processing state.
    auto* switchElement = findSvgElement (svgDrawable.get(), switchElementName);

    // The search covers only the switch's element. If that element is missing, findSvgElement gets
    // a null root and returns null, so nothing is hidden.
    if (auto* lines = findSvgElement (switchElement, "lines"))
        lines->setVisible (false);
}

// Because every drag is declined, the framework never calls the three handlers below, which are
// left empty.
bool PluginEditor::isInterestedInFileDrag (const juce::StringArray&) { return false; }

void PluginEditor::fileDragEnter (const juce::StringArray&, int, int) {}

void PluginEditor::fileDragExit (const juce::StringArray&) {}

void PluginEditor::filesDropped (const juce::StringArray&, int, int) {}
