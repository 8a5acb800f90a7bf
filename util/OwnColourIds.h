#pragma once

namespace ux
{
/** Colour ids of the system's own, outside the framework's ranges.

    One enumeration serves both look and feels: the editor's look and feel gives all twelve their
    values, and the utility look and feel's title bar and title-bar buttons read eight of them.
    The ids without a name have no reader; they keep their place so that the numbering stays
    what saved colour tables expect.
*/
enum OwnColourIds
{
    ownColour0Id = 0xb000000,
    titleBarBackgroundColourId = 0xb000001,
    titleBarLowerBandColourId = 0xb000002,
    titleBarBottomLineColourId = 0xb000003,
    ownColour4Id = 0xb000004,
    titleBarTextColourId = 0xb000005,
    windowButtonLayer1ColourId = 0xb000010,
    windowButtonLayer2ColourId = 0xb000011,
    windowButtonLayer3ColourId = 0xb000012,
    windowButtonSymbolColourId = 0xb000013,
    ownColour20Id = 0xb000020,
    ownColour21Id = 0xb000021
};
} // namespace ux
