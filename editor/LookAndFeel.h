/*
 * Declares the editor's look and feel, a LookAndFeel_V4 subclass. It overrides the typeface
 * lookup, the spinning wait animation, the cross shape and the default folder and document icons.
 * It also draws toggle buttons, tick boxes, pop-up menus, combo boxes and group outlines itself.
 * Two drawables and a tooltip window are members, so they are created and destroyed with each
 * instance.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace UI
{
/** The editor's look and feel: V4's dark scheme with the product's colours, its typefaces and its
    own drawing of combo boxes, pop-up menus, toggle buttons, progress bars and group outlines.

    One instance per loaded module, shared by every processor through a
    juce::SharedResourcePointer and set on every editor they create. It may be created and
    destroyed on a host thread; everything else (drawing, tooltips) happens on the message thread.
*/
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    LookAndFeel();
    ~LookAndFeel() override;

    //==============================================================================
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;
    void drawSpinningWaitAnimation (
        juce::Graphics&, const juce::Colour&, int x, int y, int w, int h) override;
    juce::Path getCrossShape (float height) override;

    // Under the framework's convention, callers of these getters do not take ownership of the
    // returned drawable, so it has to stay valid for as long as this look and feel lives.
    const juce::Drawable* getDefaultFolderImage() override;
    const juce::Drawable* getDefaultDocumentFileImage() override;

    //==============================================================================
    void drawToggleButton (juce::Graphics&,
                           juce::ToggleButton&,
                           bool isMouseOverButton,
                           bool isButtonDown) override;
    // The isEnabled argument is not used, so a disabled toggle keeps a full-strength tick box;
    // drawToggleButton dims only its text.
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

    //==============================================================================
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&,
                            const juce::Rectangle<int>& area,
                            bool isSeparator,
                            bool isActive,
                            bool isHighlighted,
                            bool isTicked,
                            bool hasSubMenu,
                            const juce::String& text,
                            const juce::String& shortcutKeyText,
                            const juce::Drawable* icon,
                            const juce::Colour* textColourToUse) override;
    // Every item gets the same height whatever the menu's standard height; only the width depends
    // on the text.
    void getIdealPopupMenuItemSize (const juce::String& text,
                                    bool isSeparator,
                                    int standardMenuItemHeight,
                                    int& idealWidth,
                                    int& idealHeight) override;

    //==============================================================================
    void drawComboBox (juce::Graphics&,
                       int width,
                       int height,
                       bool isButtonDown,
                       int buttonX,
                       int buttonY,
                       int buttonW,
                       int buttonH,
                       juce::ComboBox&) override;
    // Keeps the combo box's own label invisible, because drawComboBox paints the text itself.
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    //==============================================================================
    void drawGroupComponentOutline (juce::Graphics&,
                                    int width,
                                    int height,
                                    const juce::String& text,
                                    const juce::Justification&,
                                    juce::GroupComponent&) override;

    //==============================================================================
    bool isProgressBarOpaque (juce::ProgressBar&) override;

private:
    void setColourTable();

    std::unique_ptr<juce::Drawable> folderImage;
    std::unique_ptr<juce::Drawable> documentImage;
    // A null parent puts the tooltip window on the desktop rather than inside a component, and 700
    // is the delay in milliseconds before a tip appears. As a member, one exists per instance
    // however many editors use it.
    juce::TooltipWindow tooltipWindow{ nullptr, 700 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
};
} // namespace UI
