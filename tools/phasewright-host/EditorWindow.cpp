#include "tools/phasewright-host/EditorWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace host
{
namespace
{
// Time for the plug-in to see the pointer arrive before the button goes down, and for it to
// handle the press before the release, as with a hand on a mouse.
constexpr int pointerSettleMs = 60;

// Time after the release for asynchronous notifications and the repaint that follows them.
constexpr int clickSettleMs = 400;

constexpr unsigned int leftButton = 1;

// Longer than a frame of any animation in the editor, so that a moving picture never shows the
// same pixels in two captures this far apart.
constexpr int stillPollMs = 100;

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

// A pixel of a TrueColor image, whatever the masks of the visual.
juce::uint8 channelOf (unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;

    int shift = 0;

    while (((mask >> shift) & 1) == 0)
        ++shift;

    const auto maximum = mask >> shift;
    return (juce::uint8) (((pixel & mask) >> shift) * 255 / maximum);
}
} // namespace

struct EditorWindow::XConnection
{
    XConnection() : display (XOpenDisplay (nullptr)) {}

    ~XConnection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    ::Display* display;
};

EditorWindow::EditorWindow (juce::AudioPluginInstance& instance)
    : editor (instance.createEditorIfNeeded()), connection (std::make_unique<XConnection>())
{
    if (editor == nullptr)
        return;

    // Without a window manager the window stays exactly where it is put, so window and screen
    // coordinates differ only by this origin.
    editor->setTopLeftPosition (0, 0);
    editor->addToDesktop (0);
    editor->setVisible (true);
}

EditorWindow::~EditorWindow()
{
    if (editor != nullptr)
    {
        editor->removeFromDesktop();
        editor.reset();
    }
}

bool EditorWindow::isOpen() const noexcept
{
    return editor != nullptr && connection->display != nullptr;
}

juce::Rectangle<int> EditorWindow::getBounds() const
{
    return editor != nullptr ? editor->getLocalBounds() : juce::Rectangle<int>();
}

void EditorWindow::settle (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

void EditorWindow::settleUntilStill (int atLeastMilliseconds, int timeoutMilliseconds)
{
    settle (atLeastMilliseconds);
    auto previous = capture();

    for (int waited = atLeastMilliseconds; waited < timeoutMilliseconds; waited += stillPollMs)
    {
        settle (stillPollMs);
        auto current = capture();

        if (samePixels (previous, current))
            return;

        previous = current;
    }
}

bool EditorWindow::settleUntilChanged (const juce::Image& before, int timeoutMilliseconds)
{
    for (int waited = 0; waited < timeoutMilliseconds; waited += stillPollMs)
    {
        settle (stillPollMs);

        if (! samePixels (before, capture()))
            return true;
    }

    return false;
}

bool EditorWindow::waitUntilPainted (int timeoutMilliseconds)
{
    // A window that nobody has painted yet shows one flat colour.
    auto isPainted = [this]
    {
        const auto image = capture();

        if (! image.isValid())
            return false;

        const auto first = image.getPixelAt (0, 0);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) != first)
                    return true;

        return false;
    };

    constexpr int pollMs = 100;

    for (int waited = 0; waited < timeoutMilliseconds; waited += pollMs)
    {
        if (isOpen() && isPainted())
            return true;

        settle (pollMs);
    }

    return isOpen() && isPainted();
}

juce::Image EditorWindow::capture() const
{
    if (! isOpen())
        return {};

    auto* display = connection->display;
    const auto area = editor->getScreenBounds();
    XSync (display, False);

    auto* ximage = XGetImage (display,
                              DefaultRootWindow (display),
                              area.getX(),
                              area.getY(),
                              (unsigned int) area.getWidth(),
                              (unsigned int) area.getHeight(),
                              AllPlanes,
                              ZPixmap);

    if (ximage == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < area.getHeight(); ++y)
    {
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto pixel = XGetPixel (ximage, x, y);
            pixels.setPixelColour (x,
                                   y,
                                   juce::Colour (channelOf (pixel, ximage->red_mask),
                                                 channelOf (pixel, ximage->green_mask),
                                                 channelOf (pixel, ximage->blue_mask)));
        }
    }

    XDestroyImage (ximage);
    return image;
}

juce::Rectangle<int> EditorWindow::getTopmostWindowBounds() const
{
    if (! isOpen())
        return {};

    auto* display = connection->display;
    XSync (display, False);

    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
        return {};

    juce::Rectangle<int> bounds;

    // The children come in stacking order, the bottom one first.
    for (auto i = (int) count - 1; i >= 0; --i)
    {
        XWindowAttributes attributes;

        if (XGetWindowAttributes (display, children[i], &attributes) != 0
            && attributes.map_state == IsViewable)
        {
            bounds = juce::Rectangle<int> (attributes.x,
                                           attributes.y,
                                           attributes.width,
                                           attributes.height)
                     - editor->getScreenPosition();
            break;
        }
    }

    if (children != nullptr)
        XFree (children);

    return bounds;
}

void EditorWindow::clickAt (juce::Point<int> positionInWindow)
{
    if (! isOpen())
        return;

    auto* display = connection->display;
    const auto onScreen = editor->localPointToGlobal (positionInWindow);

    XTestFakeMotionEvent (display, DefaultScreen (display), onScreen.x, onScreen.y, CurrentTime);
    XFlush (display);
    settle (pointerSettleMs);

    XTestFakeButtonEvent (display, leftButton, True, CurrentTime);
    XFlush (display);
    settle (pointerSettleMs);

    XTestFakeButtonEvent (display, leftButton, False, CurrentTime);
    XFlush (display);
    settle (clickSettleMs);
}
} // namespace host
