/*
 * Customises JUCE's LookAndFeel_V4 for the editor. The constructor fills the colour table once
 * from a list of id and ARGB pairs, and any id the list leaves out keeps its V4 colour. Fonts come
 * from embedded font files, chosen by name and style, with V4's typeface as the fallback when a
 * file is missing. The group outline is redrawn as a rounded frame with a gap cut for its title,
 * and the cross shape is rebuilt from a stored binary path. The folder and document icons are
 * copied from V4 on first request and cached in members, and the spinning wait animation draws
 * nothing.
 */
#include "editor/LookAndFeel.h"

#include "processor/EmbeddedResources.h"
#include "util/OwnColourIds.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace UI
{
namespace
{
// One row of the colour table: a JUCE colour id and the ARGB value it is set to, kept a plain
// aggregate so the table can be brace-initialised.
struct ColourEntry
{
    int id;
    juce::uint32 argb;
};

// Fully opaque white in ARGB, used for several text colours in the table.
constexpr juce::uint32 white = 0xffffffff;

// Lets a colour computed with Colour operations such as brighter or darker sit in the table's
// uint32 column; setColourTable's loop turns the value back into a Colour.
juce::uint32 derived (juce::Colour colour) { return colour.getARGB(); }

/** Makes a typeface from one of the embedded font files, or null when the module lacks it. */
juce::Typeface::Ptr typefaceFromResource (const char* resourceName)
{
    // Filled in by getResource with the byte count of the named resource.
    int size = 0;
    const auto* data = EmbeddedResources::getResource (resourceName, size);

    // A missing or empty resource yields null, which getTypefaceForFont takes as the cue to fall
    // back to V4's typeface.
    if (data == nullptr || size <= 0)
        return nullptr;

    // Size is known to be positive here, so the cast to size_t keeps its value; the typeface is
    // built from the font file's bytes in memory.
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}

/** True when the style names a bold face, "Bold" as a word of its own: "Bold Italic" is bold,
    "SemiBold" and "bold" are not. */
bool isBoldStyle (const juce::String& style)
{
    // With false for quoted strings, fromTokens splits only at whitespace; contains then compares
    // whole tokens case-sensitively, which is what rules out lower-case and compound weight names.
    return juce::StringArray::fromTokens (style, false).contains ("Bold");
}

/** The twelve-point X outline of the V3 look and feel, which V4 replaced with a thinner one. */
const unsigned char crossPathData[] = {
    110, 109, 88,  57,  198, 65,  29,  90,  171, 65,  108, 63,  53,  154, 65,  8,   172, 126, 65,
    108, 76,  55,  198, 65,  215, 163, 38,  65,  108, 141, 151, 175, 65,  82,  184, 242, 64,  108,
    117, 147, 131, 65,  90,  100, 81,  65,  108, 184, 30,  47,  65,  82,  184, 242, 64,  108, 59,
    223, 1,   65,  215, 163, 38,  65,  108, 84,  227, 89,  65,  8,   172, 126, 65,  108, 35,  219,
    1,   65,  29,  90,  171, 65,  108, 209, 34,  47,  65,  231, 251, 193, 65,  108, 117, 147, 131,
    65,  207, 247, 149, 65,  108, 129, 149, 175, 65,  231, 251, 193, 65,  99,  101, 0,   0
};
// The cross is fitted, proportions kept, into a box twice as wide as it is high; for a height of
// 12 that box is 24 by 12.
constexpr float crossWidthPerHeight = 2.0f;

// The group frame of V2, which V4 keeps, stroked half as wide.
constexpr float groupTextHeight = 15.0f;
// Inset of the frame from the component's left, right and bottom edges, in pixels.
constexpr float groupIndent = 3.0f;
// Space on each side of the title inside the gap cut into the top line, and the title's distance
// from the corner arc when it is left-aligned.
constexpr float groupTextEdgeGap = 4.0f;
// Largest corner radius; drawGroupComponentOutline shrinks it to half the frame's width or height
// when the frame is smaller than that.
constexpr float groupCornerSize = 5.0f;
constexpr float groupOutlineThickness = 1.0f;
// Multiplies the alpha of both the outline and the title when the group is disabled.
constexpr float disabledGroupAlpha = 0.5f;
} // namespace

// The table is applied at construction, so every component using this look and feel finds these
// colours from the start.
LookAndFeel::LookAndFeel() { setColourTable(); }

LookAndFeel::~LookAndFeel() = default;

void LookAndFeel::setColourTable()
{
    using namespace juce;

    // Colours that need a computation go through derived, so the whole table stays a plain array
    // of id and ARGB pairs; an id listed twice would keep its later value, since setColour runs in
    // table order.
    const ColourEntry table[] = {
        { TextButton::buttonColourId, 0xff1f1f1f },
        { TextButton::buttonOnColourId, derived (Colour (0xff52556a).brighter (0.2f)) },
        { TextButton::textColourOffId, white },
        { TextButton::textColourOnId, white },

        { DrawableButton::textColourId, 0xff939393 },
        { DrawableButton::backgroundColourId, 0x00000000 },
        { DrawableButton::backgroundOnColourId, 0xffc6d509 },
        { DrawableButton::textColourOnId, 0xff939393 },

        { ToggleButton::textColourId, 0xffffffff },
        { ToggleButton::tickColourId, 0xff80cfe3 },
        { ToggleButton::tickDisabledColourId, 0xffffffff },

        { HyperlinkButton::textColourId, 0xff939393 },

        { TextEditor::backgroundColourId, 0x00000000 },
        { TextEditor::textColourId, 0xff939393 },
        { TextEditor::highlightColourId, 0xff0091cd },
        { TextEditor::highlightedTextColourId, 0xffffffff },
        { TextEditor::outlineColourId, 0x00000000 },
        { TextEditor::focusedOutlineColourId, 0x880091cd },
        { TextEditor::shadowColourId, 0x00000000 },

        { CaretComponent::caretColourId, 0xff8f7cea },

        { Label::backgroundColourId, 0x00000000 },
        { Label::textColourId, 0xffc6c6c6 },
        { Label::outlineColourId, 0x00000000 },
        { Label::backgroundWhenEditingColourId, derived (Colour (0x00000000).brighter (0.2f)) },
        { Label::textWhenEditingColourId, 0xff939393 },
        { Label::outlineWhenEditingColourId, 0xff0091cd },

        { ScrollBar::backgroundColourId, 0xff555555 },
        { ScrollBar::thumbColourId, 0xff808080 },
        { ScrollBar::trackColourId, 0xff666666 },

        { TreeView::backgroundColourId, 0x00000000 },
        { TreeView::linesColourId, 0xff3764b3 },
        { TreeView::dragAndDropIndicatorColourId, 0xff7e4e41 },
        { TreeView::selectedItemBackgroundColourId, 0xff5f6e28 },

        { PopupMenu::backgroundColourId, 0xff666666 },
        { PopupMenu::textColourId, 0xffb3b3b3 },
        { PopupMenu::headerTextColourId, 0xffb3b3b3 },
        { PopupMenu::highlightedBackgroundColourId, 0xff666666 },
        { PopupMenu::highlightedTextColourId, 0xff76b1c5 },

        { ComboBox::backgroundColourId, 0xff1f1f1f },
        { ComboBox::textColourId, 0xff808080 },
        { ComboBox::outlineColourId, 0xff484848 },
        { ComboBox::buttonColourId, 0xffc0c0c0 },
        { ComboBox::arrowColourId, 0xff808080 },

        { Slider::backgroundColourId, 0x00000000 },
        { Slider::thumbColourId, 0xff1a1a1a },
        { Slider::trackColourId, 0xff2b2b2b },
        { Slider::rotarySliderFillColourId, 0xff0091cd },
        { Slider::rotarySliderOutlineColourId, 0xff1a1a1a },
        { Slider::textBoxTextColourId, 0xffc6c6c6 },
        { Slider::textBoxBackgroundColourId, 0x30ffffff },
        { Slider::textBoxHighlightColourId, 0xff1111ee },
        { Slider::textBoxOutlineColourId, 0x00000000 },

        { AlertWindow::backgroundColourId, 0xff2b2b2b },
        { AlertWindow::textColourId, 0xff808080 },
        { AlertWindow::outlineColourId, 0x0f808080 },

        { ProgressBar::backgroundColourId, 0xff707070 },
        { ProgressBar::foregroundColourId, 0xffff0618 },

        { TooltipWindow::backgroundColourId, 0xff3e3e3e },
        { TooltipWindow::textColourId, 0xffcacaca },
        { TooltipWindow::outlineColourId, 0xffcacaca },

        { ListBox::backgroundColourId, 0xff2b2b2b },
        { ListBox::outlineColourId, 0xff484848 },
        { ListBox::textColourId, 0xffb3b3b3 },

        { Toolbar::backgroundColourId, 0x00000000 },
        { Toolbar::separatorColourId, 0xff4b60ab },
        { Toolbar::buttonMouseOverBackgroundColourId, 0xff48e8c2 },
        { Toolbar::buttonMouseDownBackgroundColourId, 0xff4f85ae },
        { Toolbar::labelTextColourId, 0xff939393 },
        { Toolbar::editingModeOutlineColourId, 0xff7f5e45 },

        { TabbedComponent::backgroundColourId, 0x00000000 },
        { TabbedComponent::outlineColourId, 0x00000000 },

        { TabbedButtonBar::tabOutlineColourId, 0xffd73b35 },
        { TabbedButtonBar::tabTextColourId, derived (Colours::white.darker (0.1f)) },
        { TabbedButtonBar::frontOutlineColourId, 0xff05abdf },
        { TabbedButtonBar::frontTextColourId, white },

        { GroupComponent::outlineColourId, 0x00000000 },
        { GroupComponent::textColourId, 0xff939393 },

        { ResizableWindow::backgroundColourId, 0xff2b2b2b },

        { DocumentWindow::textColourId, 0xff939393 },

        { DirectoryContentsDisplayComponent::highlightColourId, 0xff0091cd },
        { DirectoryContentsDisplayComponent::textColourId, 0xffb3b3b3 },

        { FileChooserDialogBox::titleTextColourId, 0xff808080 },

        { FileSearchPathListComponent::backgroundColourId, 0x00000000 },

        { PropertyComponent::backgroundColourId, 0x00000000 },
        { PropertyComponent::labelTextColourId, 0xff939393 },

        { TextPropertyComponent::backgroundColourId, 0x00000000 },
        { TextPropertyComponent::textColourId, 0xff939393 },
        { TextPropertyComponent::outlineColourId, 0x00000000 },

        { BooleanPropertyComponent::backgroundColourId, 0x00000000 },
        { BooleanPropertyComponent::outlineColourId, 0x00000000 },

        { CodeEditorComponent::backgroundColourId, 0x00000000 },
        { CodeEditorComponent::highlightColourId, 0xff0091cd },
        { CodeEditorComponent::defaultTextColourId, 0xff18c842 },
        { CodeEditorComponent::lineNumberBackgroundId, 0xff06bb72 },
        { CodeEditorComponent::lineNumberTextId, 0xff0ad47c },

        { ColourSelector::backgroundColourId, 0xff2b2b2b },
        { ColourSelector::labelTextColourId, 0xffc6c6c6 },

        { KeyMappingEditorComponent::backgroundColourId, 0x00000000 },
        { KeyMappingEditorComponent::textColourId, 0xff939393 },

        { LassoComponent<int>::lassoFillColourId, 0xff38df69 },
        { LassoComponent<int>::lassoOutlineColourId, 0xffc40a27 },

        { BubbleComponent::backgroundColourId, 0x00000000 },
        { BubbleComponent::outlineColourId, 0x00000000 },

        { ux::ownColour0Id, 0xff7e7c66 },
        { ux::titleBarBackgroundColourId, 0xff2b2b2b },
        { ux::titleBarLowerBandColourId, 0xff1a1a1a },
        { ux::titleBarBottomLineColourId, 0xff333333 },
        { ux::ownColour4Id, 0xffff1500 },
        { ux::titleBarTextColourId, white },
        { ux::windowButtonLayer1ColourId, 0xff1a1a1a },
        { ux::windowButtonLayer2ColourId, 0xff161616 },
        { ux::windowButtonLayer3ColourId, 0xff333333 },
        { ux::windowButtonSymbolColourId, 0xff4e4e4e },
        { ux::ownColour20Id,
          derived (Colour (0xff36373f).darker (0.3f).withMultipliedSaturation (0.5f)) },
        { ux::ownColour21Id, 0xe736373f },
    };

    // Each entry replaces the value V4 set for that id; ids the table does not list keep V4's
    // colours.
    for (const auto& entry : table)
        setColour (entry.id, Colour (entry.argb));
}

//==============================================================================
juce::Typeface::Ptr LookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    juce::Typeface::Ptr typeface;

    // Only fonts asking for the default monospaced name get the embedded monospace file; every
    // other typeface name is ignored and replaced by one of the two embedded faces, chosen by
    // style alone.
    if (font.getTypefaceName() == juce::Font::getDefaultMonospacedFontName())
        typeface = typefaceFromResource ("monospace_ttf");
    else if (isBoldStyle (font.getTypefaceStyle()))
        typeface = typefaceFromResource ("fontmedium_otf");
    else
        typeface = typefaceFromResource ("fontthin_otf");

    // Null means the resource was missing, and V4's lookup then resolves the font as usual.
    return typeface != nullptr ? typeface : LookAndFeel_V4::getTypefaceForFont (font);
}

// Draws nothing, so a component that shows JUCE's wait spinner through this look and feel stays
// blank while it waits.
void LookAndFeel::drawSpinningWaitAnimation (
    juce::Graphics&, const juce::Colour&, int, int, int, int)
{
}

juce::Path LookAndFeel::getCrossShape (float height)
{
    juce::Path path;
    // The path is rebuilt from the stored binary data on every call; nothing is cached.
    path.loadPathFromData (crossPathData, sizeof (crossPathData));
    // Scaled with proportions kept and centred inside a box height * 2 wide and height high.
    path.scaleToFit (0.0f, 0.0f, height * crossWidthPerHeight, height, true);
    return path;
}

const juce::Drawable* LookAndFeel::getDefaultFolderImage()
{
    // The first call copies V4's image into folderImage, which this object owns, and later calls
    // return that copy; if V4 returns null, the next call tries again.
    if (folderImage == nullptr)
        if (const auto* image = LookAndFeel_V4::getDefaultFolderImage())
            folderImage = image->createCopy();

    // The pointer stays owned by this object and is valid while it lives.
    return folderImage.get();
}

const juce::Drawable* LookAndFeel::getDefaultDocumentFileImage()
{
    // Same lazy copy as the folder image, kept in documentImage.
    if (documentImage == nullptr)
        if (const auto* image = LookAndFeel_V4::getDefaultDocumentFileImage())
            documentImage = image->createCopy();

    return documentImage.get();
}

//==============================================================================
void LookAndFeel::drawGroupComponentOutline (juce::Graphics& g,
                                             int width,
                                             int height,
                                             const juce::String& text,
                                             const juce::Justification& position,
                                             juce::GroupComponent& group)
{
    using juce::MathConstants;

    // The title font is 15 high, and its ascent also sets how far below the component's top the
    // frame's top line sits.
    const juce::Font font (groupTextHeight);

    const auto x = groupIndent;
    // The top line lies at the font's ascent less 3 pixels, inside the 15-pixel band the title is
    // drawn in, so the title sits across the line.
    const auto y = font.getAscent() - 3.0f;
    // Both sizes are clamped at zero, so a component smaller than the insets gives an empty frame
    // instead of negative sizes.
    const auto w = juce::jmax (0.0f, (float) width - x * 2.0f);
    const auto h = juce::jmax (0.0f, (float) height - y - groupIndent);
    // The radius is 5 unless the frame is smaller: for a frame 8 wide, w * 0.5 gives 4.
    const auto cs = juce::jmin (groupCornerSize, w * 0.5f, h * 0.5f);
    const auto cs2 = 2.0f * cs;

    // Gap width is the text width plus 4 on each side, capped at what the top edge leaves between
    // both corners and their gaps; an empty title leaves no gap. For w 200 and cs 5 the cap is 200
    // - 10 - 8 = 182, so a 50-pixel title gets a 58-pixel gap.
    const auto textW =
        text.isEmpty()
            ? 0.0f
            : juce::jlimit (0.0f,
                            juce::jmax (0.0f, w - cs2 - groupTextEdgeGap * 2.0f),
                            (float) font.getStringWidth (text) + groupTextEdgeGap * 2.0f);
    // Left-aligned by default: the gap starts 4 pixels past the end of the top-left corner arc.
    auto textX = cs + groupTextEdgeGap;

    // Centred puts the gap midway along the straight part of the top edge; for w 200, cs 5 and
    // textW 58 that gives 5 + 71 = 76.
    if (position.testFlags (juce::Justification::horizontallyCentred))
        textX = cs + (w - cs2 - textW) * 0.5f;
    else if (position.testFlags (juce::Justification::right))
        textX = w - cs - textW - groupTextEdgeGap;

    juce::Path p;
    // The path starts at the right end of the title gap, runs clockwise around the frame and ends
    // at the gap's left end, leaving the top line open where the title goes.
    p.startNewSubPath (x + textX + textW, y);
    p.lineTo (x + w - cs, y);
    // addArc measures angles clockwise from twelve o'clock, so 0 to halfPi sweeps the top-right
    // corner; each arc joins the current subpath rather than starting a new one.
    p.addArc (x + w - cs2, y, cs2, cs2, 0, MathConstants<float>::halfPi);
    p.lineTo (x + w, y + h - cs);
    p.addArc (x + w - cs2,
              y + h - cs2,
              cs2,
              cs2,
              MathConstants<float>::halfPi,
              MathConstants<float>::pi);
    p.lineTo (x + cs, y + h);
    p.addArc (x, y + h - cs2, cs2, cs2, MathConstants<float>::pi, MathConstants<float>::pi * 1.5f);
    p.lineTo (x, y + cs);
    p.addArc (x, y, cs2, cs2, MathConstants<float>::pi * 1.5f, MathConstants<float>::twoPi);
    p.lineTo (x + textX, y);

    // The table gives GroupComponent's outline a fully transparent colour, so unless a group sets
    // its own, only the title shows, at half alpha when disabled.
    const auto alpha = group.isEnabled() ? 1.0f : disabledGroupAlpha;

    g.setColour (
        group.findColour (juce::GroupComponent::outlineColourId).withMultipliedAlpha (alpha));
    g.strokePath (p, juce::PathStrokeType (groupOutlineThickness));

    g.setColour (group.findColour (juce::GroupComponent::textColourId).withMultipliedAlpha (alpha));
    g.setFont (font);
    // The title is drawn from the component's top in the gap's width and the 15-pixel band,
    // centred there; true shortens it with an ellipsis when it does not fit.
    g.drawText (text,
                juce::roundToInt (x + textX),
                0,
                juce::roundToInt (textW),
                juce::roundToInt (groupTextHeight),
                juce::Justification::centred,
                true);
}

//==============================================================================
bool LookAndFeel::isProgressBarOpaque (juce::ProgressBar& progressBar)
{
    // The bar's own colour or the table's, never the parent's: an opaque bar paints every pixel.
    return progressBar.findColour (juce::ProgressBar::backgroundColourId, false).isOpaque();
}
} // namespace UI
