#pragma once

#include "util/LookAndFeel.h"

#include <gtest/gtest.h>

#include <functional>

namespace lnf_test
{
/** The framework's GUI services for the whole test program, shut down like an application. */
class GuiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { gui.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};

/** A window peer with no native window: enough for a component to show and take the keyboard
    focus, without a window manager. */
class HeadlessPeer : public juce::ComponentPeer
{
public:
    HeadlessPeer (juce::Component& c, int flags) : juce::ComponentPeer (c, flags) {}

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& r, bool) override { bounds = r; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override
    {
        return p + bounds.getPosition().toFloat();
    }
    juce::Point<float> globalToLocal (juce::Point<float> p) override
    {
        return p - bounds.getPosition().toFloat();
    }
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override
    {
        return bounds.withZeroOrigin().contains (p);
    }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return true; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return true; }
    void grabFocus() override {}
    void repaint (const juce::Rectangle<int>&) override {}
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software" }; }
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

private:
    juce::Rectangle<int> bounds;
};

/** A component of any kind on the desktop through a headless peer, so that it and its children
    can hold the keyboard focus. */
template <typename Base>
class Headless : public Base
{
public:
    using Base::Base;

    ~Headless() override { this->removeFromDesktop(); }

    void show()
    {
        this->addToDesktop (0);
        this->setVisible (true);
    }

    juce::ComponentPeer* createNewPeer (int flags, void*) override
    {
        return new HeadlessPeer (*this, flags);
    }
};

/** A top-level window for the components under test. */
class HeadlessWindow : public Headless<juce::Component>
{
public:
    HeadlessWindow()
    {
        setSize (400, 300);
        show();
    }
};

/** Paints a component and its children into an image of its size, on an opaque background. */
inline juce::Image render (juce::Component& c, juce::Colour background = juce::Colours::black)
{
    juce::Image image (juce::Image::ARGB,
                       juce::jmax (1, c.getWidth()),
                       juce::jmax (1, c.getHeight()),
                       true);
    juce::Graphics g (image);
    g.fillAll (background);
    c.paintEntireComponent (g, true);
    return image;
}

/** Runs a drawing function on an image of the given size over an opaque background. */
inline juce::Image draw (int w,
                         int h,
                         const std::function<void (juce::Graphics&)>& f,
                         juce::Colour background = juce::Colours::black)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.fillAll (background);
    f (g);
    return image;
}

inline juce::uint32 argb (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

/** Largest difference of one colour channel between two colours. */
inline int channelDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()),
                       std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()),
                       std::abs (a.getAlpha() - b.getAlpha()));
}

/** Counts the pixels of an area within a channel distance of a colour. */
inline int countNear (const juce::Image& image,
                      juce::Rectangle<int> area,
                      juce::Colour colour,
                      int tolerance = 4)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (channelDistance (image.getPixelAt (x, y), colour) <= tolerance)
                ++n;
    return n;
}

/** Counts the pixels of an area that differ from a colour by more than a channel distance. */
inline int countDifferent (const juce::Image& image,
                           juce::Rectangle<int> area,
                           juce::Colour colour,
                           int tolerance = 4)
{
    return area.getWidth() * area.getHeight() - countNear (image, area, colour, tolerance);
}

/** Columns with any pixel differing from the background, as a range [first, last]. */
inline juce::Range<int>
inkColumns (const juce::Image& image, juce::Colour background, int tolerance = 24)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (channelDistance (image.getPixelAt (x, y), background) > tolerance)
            {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return { first, last };
}
} // namespace lnf_test
