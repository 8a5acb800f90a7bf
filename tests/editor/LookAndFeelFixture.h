#pragma once

#include "editor/LookAndFeel.h"

#include <gtest/gtest.h>

/** A look and feel with the framework running, and helpers that read what it drew. */
class LookAndFeelFixture : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
    UI::LookAndFeel lookAndFeel;

    /** A transparent image of the given size, to draw into. */
    static juce::Image blankImage (int width, int height)
    {
        return juce::Image (juce::Image::ARGB, width, height, true);
    }

    /** The sum of the alpha of every pixel in the area, in units of one fully covered pixel. */
    static double inkIn (const juce::Image& image, juce::Rectangle<int> area)
    {
        double ink = 0.0;

        for (auto y = area.getY(); y < area.getBottom(); ++y)
            for (auto x = area.getX(); x < area.getRight(); ++x)
                ink += image.getPixelAt (x, y).getFloatAlpha();

        return ink;
    }

    static double inkIn (const juce::Image& image) { return inkIn (image, image.getBounds()); }

    /** The smallest rectangle holding every pixel whose alpha reaches the threshold. */
    static juce::Rectangle<int>
    inkBounds (const juce::Image& image, juce::Rectangle<int> area, juce::uint8 threshold = 1)
    {
        juce::Rectangle<int> bounds;
        bool found = false;

        for (auto y = area.getY(); y < area.getBottom(); ++y)
            for (auto x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getAlpha() >= threshold)
                {
                    const juce::Rectangle<int> pixel (x, y, 1, 1);
                    bounds = found ? bounds.getUnion (pixel) : pixel;
                    found = true;
                }

        return bounds;
    }

    /** The most opaque pixel in the area (its colour unpremultiplied). */
    static juce::Colour mostOpaquePixel (const juce::Image& image, juce::Rectangle<int> area)
    {
        juce::Colour best (0x00000000);

        for (auto y = area.getY(); y < area.getBottom(); ++y)
            for (auto x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                    best = image.getPixelAt (x, y);

        return best;
    }
};

/** Channel-wise comparison of the premultiplied values an image stores, with a tolerance for
    rounding in the renderer. */
inline ::testing::AssertionResult
coloursClose (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    const auto a = actual.getPixelARGB();
    const auto e = expected.getPixelARGB();
    const auto close = [tolerance] (int x, int y) { return std::abs (x - y) <= tolerance; };

    if (close (a.getAlpha(), e.getAlpha()) && close (a.getRed(), e.getRed())
        && close (a.getGreen(), e.getGreen()) && close (a.getBlue(), e.getBlue()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "colour " << actual.toDisplayString (true)
                                         << ", expected " << expected.toDisplayString (true);
}
