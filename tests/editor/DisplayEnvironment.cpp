// Prepares Xlib once per test process, before any test initialises JUCE and opens a display.

#include "tools/phasewright-host/Display.h"

#include <gtest/gtest.h>

namespace
{
class DisplayEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { host::prepareDisplay(); }
};

[[maybe_unused]] auto* const displayEnvironment =
    ::testing::AddGlobalTestEnvironment (new DisplayEnvironment);
} // namespace
