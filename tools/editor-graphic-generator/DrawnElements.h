#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace edgraphic
{
/** The element of a drawn document (a juce::Drawable made from it) whose name is exactly
    `name`, its id in the document, met first in pre-order; null when there is none. */
juce::Component* findElement (juce::Component* root, const juce::String& name);
} // namespace edgraphic
