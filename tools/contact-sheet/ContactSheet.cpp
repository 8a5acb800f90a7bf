/*
 * Builds a fixed-size sheet on which the look and feel draws one of each kind of control, so that
 * one snapshot shows every drawing method. A Controls object owns a document window that is a
 * child of the sheet, the content inside it and every widget; add places each widget under the
 * content at fixed coordinates and hands it to one OwnedArray. Probe components call look and feel
 * drawing methods directly for states, such as hover or a busy bar, that still widgets cannot
 * reach. The constructor sizes the content, fills it group by group and only then gives it to the
 * window; the destructor detaches it again.
 */
#include "tools/contact-sheet/ContactSheet.h"

#include <functional>

namespace
{
// The content fills the sheet below the title bar, so it is 980 by 650.
constexpr int sheetWidth = 980;
constexpr int sheetHeight = 680;
constexpr int titleBarHeight = 30;

// A dark theme for the framework's own colour ids; the look and feel leaves them to its user.
void applyDarkTheme (juce::LookAndFeel& lf)
{
    // Colour ids paired with ARGB values; the text editor's focused outline reuses the look and
    // feel's own focus ring colour.
    const std::pair<int, juce::uint32> colours[] = {
        { juce::ResizableWindow::backgroundColourId, 0xff1c1c20 },
        { juce::GroupComponent::outlineColourId, 0xff34343c },
        { juce::GroupComponent::textColourId, 0xffc8c8d0 },
        { juce::Label::textColourId, 0xffb8b8c0 },
        { juce::Label::backgroundColourId, 0x00000000 },
        { juce::Label::outlineColourId, 0x00000000 },
        { juce::TextButton::buttonColourId, 0xff3b4250 },
        { juce::TextButton::buttonOnColourId, 0xffd9822b },
        { juce::TextButton::textColourOffId, 0xffe6e6ea },
        { juce::TextButton::textColourOnId, 0xff17171a },
        { juce::ToggleButton::textColourId, 0xffc8c8d0 },
        { juce::ComboBox::backgroundColourId, 0xff2b2b32 },
        { juce::ComboBox::textColourId, 0xffe0e0e4 },
        { juce::ComboBox::arrowColourId, 0xffa0a0aa },
        { juce::ComboBox::outlineColourId, 0x00000000 },
        { juce::TextEditor::backgroundColourId, 0xff2b2b32 },
        { juce::TextEditor::textColourId, 0xffe0e0e4 },
        { juce::TextEditor::outlineColourId, 0xff464650 },
        { juce::TextEditor::focusedOutlineColourId, ux::LookAndFeel::focusRingColour },
        { juce::TextEditor::highlightColourId, 0x660091cd },
        { juce::Slider::thumbColourId, 0xfff2993d },
        { juce::Slider::trackColourId, 0xff3a3a44 },
        { juce::Slider::backgroundColourId, 0xff2b2b32 },
        { juce::Slider::textBoxTextColourId, 0xffc8c8d0 },
        { juce::Slider::textBoxOutlineColourId, 0x00000000 },
        { juce::TabbedButtonBar::tabTextColourId, 0xffa8a8b2 },
        { juce::TabbedButtonBar::frontTextColourId, 0xffffffff },
        { juce::TabbedComponent::outlineColourId, 0x00000000 },
        { juce::TabbedComponent::backgroundColourId, 0xff26262c },
        { juce::ProgressBar::backgroundColourId, 0xff2b2b32 },
        { juce::ProgressBar::foregroundColourId, 0xffd9822b },
        { juce::DirectoryContentsDisplayComponent::textColourId, 0xffd0d0d6 },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, 0xff2f4a5c },
        { juce::DrawableButton::backgroundColourId, 0xff3b4250 },
    };
    // Sets each colour on the look and feel passed in. The constructor passes its own look and
    // feel, which in the tool's main is the shared default, so these colours reach every component
    // that uses it.
    for (const auto& [id, argb] : colours)
        lf.setColour (id, juce::Colour (argb));
}

/** Draws whatever its function draws: for the look and feel's methods that need a state (hover,
    busy) that a still picture cannot bring about through the mouse. */
class Probe : public juce::Component
{
public:
    // The function receives the probe itself, so it can read the size and the look and feel the
    // probe is painted with.
    explicit Probe (std::function<void (juce::Graphics&, Probe&)> f) : draw (std::move (f)) {}
    void paint (juce::Graphics& g) override { draw (g, *this); }

private:
    std::function<void (juce::Graphics&, Probe&)> draw;
};

// Returns a new caption with no owner; each caller passes it straight to add, which takes
// ownership.
juce::Label* makeCaption (const juce::String& text)
{
    auto* label = new juce::Label ({}, text);
    label->setFont (juce::Font (14.0f));
    label->setJustificationType (juce::Justification::centred);
    return label;
}
} // namespace

// Holds everything the sheet shows. Members that take another member by reference are declared
// after it, so they are built after it and destroyed before it.
struct ContactSheet::Controls
{
    // The last argument keeps the window off the desktop, so it is painted as an ordinary child of
    // the sheet and appears in its snapshot.
    juce::DocumentWindow window{ "Zelk Phasewright  -  utility look and feel",
                                 juce::Colour (0xff1c1c20),
                                 juce::DocumentWindow::allButtons,
                                 false };
    juce::Component content;
    // Owns every widget added through add, and also the radio choices and the knob that are placed
    // on a tab page.
    juce::OwnedArray<juce::Component> owned;

    juce::TimeSliceThread listThread{ "contact sheet files" };
    // A file list with no filter, whose scanning runs on listThread; fileListComponent is built on
    // it.
    juce::DirectoryContentsList fileList{ nullptr, listThread };
    // This is not added to the content. The file rows below only pass it to drawFileBrowserRow as
    // the component they are drawn for.
    juce::FileListComponent fileListComponent{ fileList };
    // Only lends its colours to the progress bars drawn below in states a still cannot reach.
    double progressValue = 0.0;
    // Bound to progressValue by reference, so that value is declared first and outlives it.
    juce::ProgressBar progressColours{ progressValue };

    // Takes ownership of c, places it under the content at bounds given in content coordinates and
    // returns it typed for further setup; c must be non-null.
    template <typename T>
    T* add (T* c, juce::Rectangle<int> bounds)
    {
        owned.add (c);
        content.addAndMakeVisible (c);
        c->setBounds (bounds);
        return c;
    }

    void addGroup (const juce::String& title, juce::Rectangle<int> bounds)
    {
        auto* g = add (new juce::GroupComponent ({}, title), bounds);
        // Sent behind all siblings, so the frame and title sit under the controls whatever order
        // the groups and widgets are added in.
        g->toBack();
    }

    void addKnobs();
    void addLinearSliders();
    void addButtons();
    void addTextControls();
    void addTabs();
    void addProgressAndFiles();
};

void ContactSheet::Controls::addKnobs()
{
    // The group spans the six cells: the last cell starts at 34 + 5 · 102 = 544 and ends at 628,
    // inside the group's right edge at 644.
    addGroup ("Rotary", { 16, 14, 628, 214 });

    struct Knob
    {
        const char* name;
        int size;
        double value;
        const char* caption;
    };
    const Knob knobs[] = {
        { "trim", 36, 0.25, "Trim" }, { "input", 48, 0.0, "Input" },
        { "mix", 64, 0.45, "Mix" },   { "output", 84, 1.0, "Output" },
        { "pan", 72, 0.25, "Pan" },   { "width", 72, 0.8, "Width" },
    };

    // Each knob is centred in an 84-wide cell. For example, trim, 36 across, is offset by (84 −
    // 36) / 2 = 24, which gives bounds 58, 86, 36, 36.
    constexpr int cell = 84;
    constexpr int gap = 18;
    int x = 34;
    for (const auto& k : knobs)
    {
        auto* slider = add (new juce::Slider (k.name),
                            { x + (cell - k.size) / 2, 62 + (cell - k.size) / 2, k.size, k.size });
        slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        // Values are stored as fractions of the range, so mix at 0.45 shows as 4.5 of 10.
        slider->setRange (0.0, 10.0);
        slider->setValue (k.value * 10.0, juce::dontSendNotification);
        // The caption is 16 wider than its cell and overhangs it by 8 on each side.
        add (makeCaption (k.caption), { x - 8, 170, cell + 16, 22 });
        x += cell + gap;
    }
}

void ContactSheet::Controls::addLinearSliders()
{
    addGroup ("Linear", { 656, 14, 308, 214 });

    // Each style is paired with its bounds; the vertical slider stands to the right of the three
    // horizontal ones.
    const std::pair<juce::Slider::SliderStyle, juce::Rectangle<int>> sliders[] = {
        { juce::Slider::LinearHorizontal, { 676, 58, 220, 30 } },
        { juce::Slider::TwoValueHorizontal, { 676, 100, 220, 34 } },
        { juce::Slider::ThreeValueHorizontal, { 676, 148, 220, 34 } },
        { juce::Slider::LinearVertical, { 912, 52, 30, 152 } },
    };

    for (const auto& [style, bounds] : sliders)
    {
        auto* slider = add (new juce::Slider (style, juce::Slider::NoTextBox), bounds);
        slider->setRange (0.0, 1.0);
        if (style == juce::Slider::TwoValueHorizontal
            || style == juce::Slider::ThreeValueHorizontal)
        {
            // Range styles need both outer thumbs set. The value 0.55 lies between them, where the
            // three-value style draws its middle thumb.
            slider->setMinAndMaxValues (0.2, 0.8, juce::dontSendNotification);
            slider->setValue (0.55, juce::dontSendNotification);
        }
        else
        {
            slider->setValue (style == juce::Slider::LinearVertical ? 0.7 : 0.35,
                              juce::dontSendNotification);
        }
    }
}

void ContactSheet::Controls::addButtons()
{
    addGroup ("Buttons", { 16, 240, 468, 196 });

    add (new juce::TextButton ("Process"), { 36, 290, 96, 30 });
    auto* bypass = add (new juce::TextButton ("Bypass"), { 144, 290, 96, 30 });
    // Clicking flips its state; it starts switched on, so the sheet shows the on colours.
    bypass->setClickingTogglesState (true);
    bypass->setToggleState (true, juce::dontSendNotification);

    const char* speakers[] = { "Wren", "Finch", "Heron", "Crane" };
    for (int i = 0; i < 4; ++i)
    {
        // Four 52-wide buttons butt together from 256 to 464 as one segmented control.
        auto* b = add (new juce::TextButton (speakers[i]), { 256 + i * 52, 290, 52, 30 });
        // Sharing radio group 1 lets only one of them stay on; the second starts selected.
        b->setRadioGroupId (1);
        b->setClickingTogglesState (true);
        b->setToggleState (i == 1, juce::dontSendNotification);
        // Inner edges are joined: the first is connected only on its right, the last only on its
        // left, and the middle two on both sides.
        b->setConnectedEdges ((i > 0 ? juce::Button::ConnectedOnLeft : 0)
                              | (i < 3 ? juce::Button::ConnectedOnRight : 0));
    }

    auto* disabled = add (new juce::TextButton ("Disabled"), { 36, 334, 96, 30 });
    disabled->setEnabled (false);
    // A second disabled button, with its own button colour and a component name, set beside the
    // plain disabled one for comparison.
    auto* monochrome = add (new juce::TextButton ("Greyed"), { 144, 334, 96, 30 });
    monochrome->setName ("disabled_monochrome");
    monochrome->setColour (juce::TextButton::buttonColourId, juce::Colour (0xffd9822b));
    monochrome->setEnabled (false);

    auto* linear = add (new juce::ToggleButton ("Linear phase"), { 256, 334, 150, 28 });
    linear->setToggleState (true, juce::dontSendNotification);
    add (new juce::ToggleButton ("Natural bass"), { 256, 370, 150, 28 });
}

void ContactSheet::Controls::addTextControls()
{
    addGroup ("Text", { 496, 240, 468, 196 });

    auto* combo = add (new juce::ComboBox(), { 516, 290, 200, 30 });
    // Item ids start at 1, so id 3 picks the third name.
    combo->addItemList ({ "Wren", "Finch", "Heron", "Crane" }, 1);
    combo->setSelectedId (3, juce::dontSendNotification);

    // Disabled while holding a selection, so its greyed text shows.
    auto* disabledCombo = add (new juce::ComboBox(), { 732, 290, 210, 30 });
    disabledCombo->addItem ("Minimum_Phase", 1);
    disabledCombo->setSelectedId (1, juce::dontSendNotification);
    disabledCombo->setEnabled (false);

    auto* editor = add (new juce::TextEditor(), { 516, 334, 426, 30 });
    editor->setText ("Zelk Phasewright 1.0.73");
    // The text starts 8 pixels in from the left and 7 down from the top.
    editor->setIndents (8, 7);

    auto* label = add (new juce::Label ({}, "Phase correction for studio loudspeakers"),
                       { 516, 378, 426, 34 });
    label->setFont (juce::Font (18.0f));
    label->setColour (juce::Label::backgroundColourId, juce::Colour (0xff26262c));
    label->setColour (juce::Label::outlineColourId, juce::Colour (0xff34343c));
    // A border of 1 above and below and 10 at the sides keeps the text off the outline.
    label->setBorderSize ({ 1, 10, 1, 10 });
}

void ContactSheet::Controls::addTabs()
{
    addGroup ("Tabs", { 16, 448, 468, 206 });

    auto* tabs =
        add (new juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop), { 36, 496, 428, 140 });
    tabs->setTabBarDepth (30);
    // The last argument asks the tabbed component to delete these empty pages itself.
    tabs->addTab ("Speaker", juce::Colour (0xff3b4250), new juce::Component(), true);
    tabs->addTab ("Phase", juce::Colour (0xff2f4a5c), new juce::Component(), true);
    tabs->addTab ("Bass", juce::Colour (0xff4a3b50), new juce::Component(), true);
    // The middle tab is shown without a change message, and the third tab's button is greyed out.
    tabs->setCurrentTabIndex (1, false);
    tabs->getTabbedButtonBar().getTabButton (2)->setEnabled (false);

    // The radio choices and the knob become children of the shown page but are owned by owned,
    // since a component does not delete its children.
    auto* page = tabs->getTabContentComponent (1);
    const char* phases[] = { "Full_Range", "Linear_500Hz", "Minimum_Phase" };
    for (int i = 0; i < 3; ++i)
    {
        auto* choice = new juce::ToggleButton (phases[i]);
        // Radio group 2 keeps these apart from the segmented buttons in group 1; the middle choice
        // starts on.
        choice->setRadioGroupId (2);
        choice->setToggleState (i == 1, juce::dontSendNotification);
        page->addAndMakeVisible (choice);
        // Stacked 30 apart, with tops at 12, 42 and 72 on the page.
        choice->setBounds (20, 12 + i * 30, 180, 26);
        owned.add (choice);
    }

    auto* blend = new juce::Slider ("mix");
    blend->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    blend->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    blend->setRange (0.0, 1.0);
    blend->setValue (0.6, juce::dontSendNotification);
    page->addAndMakeVisible (blend);
    blend->setBounds (300, 14, 84, 84);
    owned.add (blend);
}

void ContactSheet::Controls::addProgressAndFiles()
{
    addGroup ("Progress and files", { 496, 448, 468, 206 });

    // The probes draw with this bar's settings; the bar itself is never added to the content.
    auto* progressSample = &progressColours;

    add (new Probe (
             [progressSample] (juce::Graphics& g, Probe& p)
             {
                 // A progress of 0.62 draws a partly filled bar with its text.
                 p.getLookAndFeel().drawProgressBar (g,
                                                     *progressSample,
                                                     p.getWidth(),
                                                     p.getHeight(),
                                                     0.62,
                                                     "62 %");
             }),
         { 516, 496, 200, 24 });
    add (new Probe (
             [progressSample] (juce::Graphics& g, Probe& p)
             {
                 // A negative progress asks for the indeterminate, busy form of the bar.
                 p.getLookAndFeel().drawProgressBar (g,
                                                     *progressSample,
                                                     p.getWidth(),
                                                     p.getHeight(),
                                                     -1.0,
                                                     "Loading");
             }),
         { 732, 496, 210, 24 });

    auto* rows = &fileListComponent;
    // Makes the paint function for one file row. The returned lambda copies every argument, so it
    // stays valid after drawRow returns.
    const auto drawRow = [rows] (const juce::String& name,
                                 const juce::String& size,
                                 bool isDirectory,
                                 bool selected,
                                 int index)
    {
        return [=] (juce::Graphics& g, Probe& p)
        {
            p.getLookAndFeel().drawFileBrowserRow (g,
                                                   p.getWidth(),
                                                   p.getHeight(),
                                                   juce::File(),
                                                   name,
                                                   nullptr,
                                                   size,
                                                   "16 Dec 2026 17:50",
                                                   isDirectory,
                                                   selected,
                                                   index,
                                                   *rows);
        };
    };
    // Three rows stacked 24 apart: a folder, a selected file and a plain file, with row indices 0
    // to 2.
    add (new Probe (drawRow ("impulse-responses", {}, true, false, 0)), { 516, 534, 380, 24 });
    add (new Probe (drawRow ("WRN_Linear_Full_Range.wav", "117 KB", false, true, 1)),
         { 516, 558, 380, 24 });
    add (new Probe (drawRow ("look-and-feel.png", "96 KB", false, false, 2)),
         { 516, 582, 380, 24 });

    // The look and feel creates a new go-up button, and add takes ownership of it.
    auto* up = dynamic_cast<juce::Button*> (content.getLookAndFeel().createFileBrowserGoUpButton());
    add (up, { 908, 534, 34, 34 });

    add (new Probe (
             [] (juce::Graphics& g, Probe& p)
             {
                 // A horizontal resizer bar, drawn as if the mouse were over it but not dragging.
                 p.getLookAndFeel().drawStretchableLayoutResizerBar (g,
                                                                     p.getWidth(),
                                                                     p.getHeight(),
                                                                     false,
                                                                     true,
                                                                     false);
             }),
         { 516, 618, 380, 6 });
    add (new Probe (
             [] (juce::Graphics& g, Probe& p) {
                 // A corner resizer in the same state: hovered, not dragged.
                 p.getLookAndFeel().drawCornerResizer (g, p.getWidth(), p.getHeight(), true, false);
             }),
         { 926, 618, 16, 16 });
}

ContactSheet::ContactSheet() : controls (std::make_unique<Controls>())
{
    // The colours are in place before any control below is built.
    applyDarkTheme (getLookAndFeel());
    setSize (sheetWidth, sheetHeight);

    auto& c = *controls;
    // The content is sized first; the add functions place widgets at fixed coordinates within its
    // 980 by 650.
    c.content.setSize (sheetWidth, sheetHeight - titleBarHeight);
    c.addKnobs();
    c.addLinearSliders();
    c.addButtons();
    c.addTextControls();
    c.addTabs();
    c.addProgressAndFiles();

    c.window.setTitleBarHeight (titleBarHeight);
    c.window.setResizable (false, false);
    // The window shows the content without owning it and is not resized to fit it; Controls keeps
    // ownership.
    c.window.setContentNonOwned (&c.content, false);
    // The window fills the sheet, title bar included.
    c.window.setBounds (getLocalBounds());
    addAndMakeVisible (c.window);
}

// Detaches the content while both are still alive. Controls destroys content before window, which
// is declared first, so the window must not keep a pointer to it.
ContactSheet::~ContactSheet() { controls->window.clearContentComponent(); }

// Fills behind the window with the same colour value the window was given as its background.
void ContactSheet::paint (juce::Graphics& g) { g.fillAll (juce::Colour (0xff1c1c20)); }
