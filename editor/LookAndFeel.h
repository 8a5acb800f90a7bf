#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace UI
{
/** The editor's look and feel: one instance per loaded module, shared by every processor through
    a juce::SharedResourcePointer and set on every editor they create. Message thread only.
*/
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    LookAndFeel();
    ~LookAndFeel() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
};
} // namespace UI
