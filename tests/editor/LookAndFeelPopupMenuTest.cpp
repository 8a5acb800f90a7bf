/*
 * Checks how UI::LookAndFeel draws and sizes pop-up menu items by drawing into images and reading
 * the pixels back with the fixture's helpers. PopupMenuDrawing turns an Item of flags into one
 * drawPopupMenuItem call on a 200 by 24 image, filled first with a chosen background. The drawing
 * tests compare single pixels, ink bounds or summed ink against colours that are composed with
 * overlaidWith, within small tolerances. PopupMenuSizes runs getIdealPopupMenuItemSize over a
 * table of separators, texts and standard heights.
 */
#include "tests/editor/LookAndFeelFixture.h"

namespace
{
// Every item is drawn at this size, and the expected geometry follows from it: the separator row
// at 12, the centre at 100 and the 16-pixel chevron strip.
constexpr int itemWidth = 200;
constexpr int itemHeight = 24;
// The grey that the background test expects inside the menu, and the base that the highlight fill
// is composed over.
const juce::Colour menuBackground (0xffb3b3b3);

/** One pop-up menu item drawn alone into an image. */
class PopupMenuDrawing : public LookAndFeelFixture
{
protected:
    // The defaults give an active, plain item with four wide letters, so each test changes only
    // the flags it examines.
    struct Item
    {
        bool separator = false;
        bool active = true;
        bool highlighted = false;
        bool ticked = false;
        bool subMenu = false;
        juce::String text = "HHHH";
        // Passed straight through as drawPopupMenuItem's text colour. Null leaves the choice of
        // colour to the look and feel.
        const juce::Colour* textColour = nullptr;
    };

    // The background is filled before the item is drawn. The default transparent fill leaves the
    // item's own ink as the only alpha, while an opaque grey lets fills be compared with composed
    // colours.
    juce::Image drawItem (const Item& item,
                          juce::Colour background = juce::Colours::transparentBlack)
    {
        auto image = blankImage (itemWidth, itemHeight);
        juce::Graphics g (image);
        g.fillAll (background);
        // Shortcut text is empty and there is no icon, so only the flags and the text decide what
        // is drawn.
        lookAndFeel.drawPopupMenuItem (g,
                                       { itemWidth, itemHeight },
                                       item.separator,
                                       item.active,
                                       item.highlighted,
                                       item.ticked,
                                       item.subMenu,
                                       item.text,
                                       {},
                                       nullptr,
                                       item.textColour);
        return image;
    }

    // Keeps 40 pixels clear at each end and one row at the top and bottom, so the right-hand
    // chevron strip and any left-hand marks fall outside, and the most opaque pixel comes from the
    // text.
    static juce::Rectangle<int> textArea() { return { 40, 1, itemWidth - 80, itemHeight - 2 }; }
};

struct TextColourCase
{
    const char* name;
    bool active;
    bool highlighted;
    bool ticked;
    bool ownColour;
    juce::Colour expected;
};

// A distinct colour, so the table can tell when an item's own colour wins over the defaults.
const juce::Colour ownTextColour (0xff2060c0);
} // namespace

TEST_F (PopupMenuDrawing, BackgroundIsFixedGreyWithAFaintOutlineInTheTextColour)
{
    // A red text colour shows that the outline takes its colour from textColourId while the fill
    // stays grey.
    lookAndFeel.setColour (juce::PopupMenu::textColourId, juce::Colours::red);
    auto image = blankImage (100, 60);
    {
        juce::Graphics g (image);
        // The Graphics is scoped so that it is finished before any pixel is read.
        lookAndFeel.drawPopupMenuBackground (g, 100, 60);
    }

    // The outline is expected as the text colour at 0.6 alpha laid over the grey.
    const auto outline = menuBackground.overlaidWith (juce::Colours::red.withAlpha (0.6f));

    EXPECT_TRUE (coloursClose (image.getPixelAt (50, 30), menuBackground));
    // (1, 1) is already plain grey, so the outline is one pixel wide.
    EXPECT_TRUE (coloursClose (image.getPixelAt (1, 1), menuBackground));

    // One pixel from the middle of each of the four edges.
    for (const auto& edge : { juce::Point<int> (0, 30),
                              juce::Point<int> (99, 30),
                              juce::Point<int> (50, 0),
                              juce::Point<int> (50, 59) })
        EXPECT_TRUE (coloursClose (image.getPixelAt (edge.x, edge.y), outline)) << edge.toString();
}

TEST_F (PopupMenuDrawing, TextColourFollowsStateTickAndOwnColour)
{
    // The table gives an order. A tick gives white, even when inactive and without an own colour.
    // Next, an active highlight gives white. Next comes the own colour, and black is used
    // otherwise. Inactive items get half alpha except when ticked. A highlight on an inactive item
    // is ignored.
    const TextColourCase cases[] = {
        { "plain", true, false, false, false, juce::Colours::black },
        { "inactive", false, false, false, false, juce::Colours::black.withAlpha (0.5f) },
        { "own colour", true, false, false, true, ownTextColour },
        { "own colour, inactive", false, false, false, true, ownTextColour.withAlpha (0.5f) },
        { "highlighted", true, true, false, true, juce::Colours::white },
        { "highlighted, inactive", false, true, false, true, ownTextColour.withAlpha (0.5f) },
        { "ticked", true, false, true, true, juce::Colours::white },
        { "ticked, inactive", false, false, true, false, juce::Colours::white },
    };

    for (const auto& c : cases)
    {
        Item item;
        item.active = c.active;
        item.highlighted = c.highlighted;
        item.ticked = c.ticked;
        item.textColour = c.ownColour ? &ownTextColour : nullptr;

        // On a transparent image the highlight fill would mix into the text's pixels; the
        // highlight's own colour is checked separately.
        const auto image = drawItem (item);
        const auto text = mostOpaquePixel (image, textArea());

        // The highlight fill lies under the text, so the alpha at a text pixel depends on the
        // fill. Only the colour is compared there.
        if (c.highlighted && c.active)
            EXPECT_TRUE (coloursClose (text.withAlpha (1.0f), c.expected, 4)) << c.name;
        else
            EXPECT_TRUE (coloursClose (text, c.expected, 4)) << c.name;
    }
}

TEST_F (PopupMenuDrawing, OnlyAHighlightedActiveItemIsFilled)
{
    // The expected highlight is this translucent grey laid over the menu grey.
    const auto highlightFill = menuBackground.overlaidWith (juce::Colour (0x33666666));

    Item item;
    item.highlighted = true;
    auto image = drawItem (item, menuBackground);

    EXPECT_TRUE (coloursClose (image.getPixelAt (1, 1), highlightFill));
    // The opposite inner corner is filled too, so the fill covers the item less a one-pixel
    // border.
    EXPECT_TRUE (coloursClose (image.getPixelAt (itemWidth - 2, itemHeight - 2), highlightFill));
    EXPECT_TRUE (coloursClose (image.getPixelAt (0, 0), menuBackground))
        << "the fill keeps one pixel off the edge";

    // An inactive item gets no fill, even when it is highlighted.
    item.active = false;
    image = drawItem (item, menuBackground);
    EXPECT_TRUE (coloursClose (image.getPixelAt (1, 1), menuBackground));

    item.active = true;
    item.highlighted = false;
    image = drawItem (item, menuBackground);
    EXPECT_TRUE (coloursClose (image.getPixelAt (1, 1), menuBackground));
}

TEST_F (PopupMenuDrawing, TickedItemShowsNoTickMarkAndTextIsCentred)
{
    Item item;
    item.ticked = true;
    const auto image = drawItem (item);
    // Threshold 1, so any ink at all counts, including faint antialiasing.
    const auto ink = inkBounds (image, image.getBounds());

    EXPECT_NEAR (ink.getCentreX(), itemWidth / 2, 2);
    EXPECT_GT (ink.getX(), 60) << "nothing is drawn at the left, where a tick would go";
}

TEST_F (PopupMenuDrawing, SubMenuGetsAChevronAtTheRight)
{
    Item item;
    item.subMenu = true;
    const auto image = drawItem (item);
    // The last 16 columns of the item.
    const auto rightStrip = juce::Rectangle<int> (itemWidth - 16, 0, 16, itemHeight);

    // More than three fully covered pixels' worth of ink in the strip.
    EXPECT_GT (inkIn (image, rightStrip), 3.0);

    item.subMenu = false;
    // Exactly zero ink, so the text itself never reaches the strip.
    EXPECT_EQ (inkIn (drawItem (item), rightStrip), 0.0);
}

TEST_F (PopupMenuDrawing, SeparatorIsAFaintLineAcrossTheMiddle)
{
    Item item;
    item.separator = true;
    const auto image = drawItem (item);

    // 24 rows: the top 12 are skipped and row 12 is drawn, 5 pixels in from either side.
    EXPECT_TRUE (
        coloursClose (image.getPixelAt (100, 12), juce::Colour (0xffb3b3b3).withAlpha (0.3f)));
    // Exact bounds: nothing but that one row is drawn, from x 5 to x 194.
    EXPECT_EQ (inkBounds (image, image.getBounds()),
               juce::Rectangle<int> (5, 12, itemWidth - 10, 1));
}

TEST_F (PopupMenuDrawing, MenuItemsUseTheBoldRule)
{
    Item item;
    item.text = "IIIII";
    const auto plain = inkIn (drawItem (item));
    item.text = "IIIIII";
    const auto withBold = inkIn (drawItem (item));
    item.text = "IIII";
    const auto shorter = inkIn (drawItem (item));

    // Going from five to six letters must add more than 1.3 times the ink added from four to five.
    // One more letter of the same weight would not do that, so at six letters the whole text is
    // drawn heavier.
    EXPECT_GT (withBold - plain, 1.3 * (plain - shorter));
}

//==============================================================================
namespace
{
// One call to getIdealPopupMenuItemSize and the values that its expected width is computed from.
struct SizeCase
{
    const char* text;
    bool separator;
    int standardHeight;
    int expectedWidth; // -1: the text's width plus twice the line height below
    int lineHeight;
    float fontHeight;
};
} // namespace

using PopupMenuSizes = LookAndFeelFixture;

// The separators ask 50 by 24 whatever the standard height. For text, the width is the text's
// width in a font of fontHeight plus twice lineHeight. The line height is the standard height, or
// the menu font's height times 1.3 when that is 0. The font is the menu font, shrunk to at most
// lineHeight / 1.3. For example, a standard height of 10 gives a font of 7.69 and the text width
// plus 20.
TEST_F (PopupMenuSizes, SeparatorsAsk50By24AndItemsAlwaysAHeightOf24)
{
    const auto menuFontHeight = lookAndFeel.getPopupMenuFont().getHeight();

    const SizeCase cases[] = {
        { "", true, 0, 50, 0, 0.0f },
        { "", true, 30, 50, 0, 0.0f },
        { "Heron", false, 0, -1, juce::roundToInt (menuFontHeight * 1.3f), menuFontHeight },
        { "Heron", false, 30, -1, 30, juce::jmin (menuFontHeight, 30.0f / 1.3f) },
        { "Heron", false, 10, -1, 10, 10.0f / 1.3f },
        { "Wren", false, 50, -1, 50, menuFontHeight },
    };

    for (const auto& c : cases)
    {
        int width = 0;
        int height = 0;
        lookAndFeel.getIdealPopupMenuItemSize (c.text,
                                               c.separator,
                                               c.standardHeight,
                                               width,
                                               height);

        const auto expectedWidth =
            c.expectedWidth >= 0
                ? c.expectedWidth
                : juce::Font (c.fontHeight).getStringWidth (c.text) + 2 * c.lineHeight;

        // The height is 24 in every case, including a standard height of 0, 10 or 50.
        EXPECT_EQ (height, 24) << c.text << " / " << c.standardHeight;
        EXPECT_EQ (width, expectedWidth) << c.text << " / " << c.standardHeight;
    }
}
