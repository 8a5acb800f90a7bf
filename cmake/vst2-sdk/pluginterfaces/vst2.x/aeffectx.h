/* The extended VST 2.4 declarations live with the basic ones in aeffect.h. */
#pragma once
#include "aeffect.h"
