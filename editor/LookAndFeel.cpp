#include "editor/LookAndFeel.h"

namespace UI
{
LookAndFeel::LookAndFeel() = default;

LookAndFeel::~LookAndFeel() = default;
} // namespace UI
