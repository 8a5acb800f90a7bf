#pragma once

#include "tools/editor-graphic-generator/Lettering.h"
#include "tools/editor-graphic-generator/SvgDocument.h"

namespace edgraphic
{
/** The main screen into the group "main-content": logo, processing switch with the curve, the
    captions of the selector and the model choices, and the hard-bypass switch. Every element
    the editor binds a button to comes as an "on" and an "off" form. */
void drawMainScreen (SvgGroup mainContent, const Lettering& lettering);

/** The about screen into the group "about-content": product, version, maker and the libraries
    the plug-in is built on with their licences, and the glyph that leads back. */
void drawAboutScreen (SvgGroup aboutContent, const Lettering& lettering);
} // namespace edgraphic
