/*
 * Draws a spinner of eight dots spaced evenly around a circle, whose radius is half the
 * component's smaller side. Each dot's size follows a sine wave that travels round the ring once
 * per second. paint asks for another repaint every time it runs, so the animation continues while
 * the component is painted.
 */
#include "util/ThrobberComponent.h"

namespace ux
{
namespace
{
constexpr int dotCount = 8;
constexpr float dotSizeFraction = 0.15f;
constexpr double msPerSecond = 1000.0;
} // namespace

ThrobberComponent::~ThrobberComponent() = default;

void ThrobberComponent::resized() {}

float ThrobberComponent::dotAngle (int i)
{
    return (float) ((double) i * juce::MathConstants<double>::twoPi * (1.0 / dotCount));
}

// The orbit leaves room for two dot-size fractions: r 50 gives d 7.5 and an orbit of 35.
float ThrobberComponent::orbitRadius (float r)
{
    const auto d = dotSizeFraction * r;
    return r - (d + d);
}

// The radius is (d·sin + d + 1)/2, which ranges from 0.5 to d + 0.5: from 0.5 to 8 when r is 50.
float ThrobberComponent::dotRadius (int i, float phase, float r)
{
    const auto d = dotSizeFraction * r;
    const auto base = d + 1.0f;
    const float sum = std::sin (dotAngle (i) + phase) * d + base;
    return (float) ((double) sum * 0.5);
}

void ThrobberComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    // Integer halving drops odd pixels: a 41-pixel side gives r = 20.
    const auto r = (float) (juce::jmin (w, h) / 2);

    const juce::Graphics::ScopedSaveState state (g);
    g.setColour (colour);
    g.addTransform (juce::AffineTransform::translation ((float) (w / 2), (float) (h / 2)));

    // The wave's crest turns clockwise once a second.
    const auto phase = (float) (juce::Time::getMillisecondCounterHiRes() / msPerSecond * -2.0
                                * juce::MathConstants<double>::pi);
    const auto orbit = orbitRadius (r);

    for (int i = 0; i < dotCount; ++i)
    {
        const juce::Graphics::ScopedSaveState dotState (g);
        g.addTransform (juce::AffineTransform::rotation (dotAngle (i)));
        g.addTransform (juce::AffineTransform::translation (orbit, 0.0f));

        const auto q = dotRadius (i, phase, r);
        g.fillEllipse (-q, -q, 2.0f * q, 2.0f * q);
    }

    // Requesting a repaint from inside paint schedules the next frame.
    repaint();
}
} // namespace ux
