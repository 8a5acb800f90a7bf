/*
 * Walks a component tree depth-first, testing each node before its children, and returns the first
 * whose name matches exactly.
 */
#include "tools/editor-graphic-generator/DrawnElements.h"

namespace edgraphic
{
juce::Component* findElement (juce::Component* root, const juce::String& name)
{
    if (root == nullptr || root->getName() == name)
        return root;

    for (auto* child : root->getChildren())
        if (auto* found = findElement (child, name))
            return found;

    return nullptr;
}
} // namespace edgraphic
