#pragma once

#include "editor/PluginEditor.h"
#include "processor/PhasewrightAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

/** What the editor tests see of an editor beyond its window: its graphic and the state of the
    curve animation. */
struct PluginEditorInspector
{
    static juce::Drawable* graphic (PluginEditor& editor) { return editor.svgDrawable.get(); }

    /** Fixes the animation so that its value is `t` at every paint, whatever the clock says. */
    static void holdAnimationAt (PluginEditor& editor, float t)
    {
        editor.animationFrom = t;
        editor.animationTo = t;
    }

    static float animationFrom (const PluginEditor& editor) { return editor.animationFrom; }
    static float animationTo (const PluginEditor& editor) { return editor.animationTo; }
    static bool isAnimating (const PluginEditor& editor) { return editor.isTimerRunning(); }
    static float animationStartSeconds (const PluginEditor& editor)
    {
        return editor.animationStartTime;
    }
};

namespace editor_test
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** A processor that records each preparation with the models it found set. */
class RecordingProcessor : public PhasewrightAudioProcessor
{
public:
    struct Preparation
    {
        double sampleRate;
        int blockSize;
        int phaseModel;
        int bassModel;
        int speakerModel;

        bool operator== (const Preparation& other) const
        {
            return sampleRate == other.sampleRate && blockSize == other.blockSize
                   && phaseModel == other.phaseModel && bassModel == other.bassModel
                   && speakerModel == other.speakerModel;
        }
    };

    void prepareToPlay (double rate, int samplesPerBlock) override
    {
        preparations.push_back (
            { rate, samplesPerBlock, phaseModel.load(), bassModel.load(), speakerModel.load() });
        PhasewrightAudioProcessor::prepareToPlay (rate, samplesPerBlock);
    }

    std::vector<Preparation> preparations;
};

inline void PrintTo (const RecordingProcessor::Preparation& p, std::ostream* os)
{
    *os << "{" << p.sampleRate << " Hz, " << p.blockSize << ", phase " << p.phaseModel << ", bass "
        << p.bassModel << ", speaker " << p.speakerModel << "}";
}

/** Runs the message loop, so that asynchronous notifications and repaints arrive. */
inline void runMessageLoop (int milliseconds = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** A left click at a point of a window, delivered through the window's peer as the operating
    system would deliver it: the pointer arrives, the button goes down and comes up again, with
    `pauseMs` of message loop between the three (a pop-up menu takes an item only from a
    pointer that has rested on it). */
inline void clickAt (juce::Component& window, juce::Point<int> position, int pauseMs = 0)
{
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr) << "the window is not on the desktop";

    using Source = juce::MouseInputSource;
    const juce::ModifierKeys released;
    const juce::ModifierKeys pressed (juce::ModifierKeys::leftButtonModifier);

    for (const auto& modifiers : { released, pressed, released })
    {
        // The platform layer keeps this up to date for everything that asks about the buttons
        // outside an event.
        juce::ModifierKeys::currentModifiers = modifiers;
        peer->handleMouseEvent (Source::InputSourceType::mouse,
                                position.toFloat(),
                                modifiers,
                                Source::defaultPressure,
                                Source::defaultOrientation,
                                juce::Time::currentTimeMillis());

        if (pauseMs > 0)
            runMessageLoop (pauseMs);
    }

    runMessageLoop();
}

/** Where a user clicks to reach each control of the main screen and the about screen. */
namespace at
{
inline const juce::Point<int> linearFull{ 540, 144 };
inline const juce::Point<int> linear{ 540, 192 };
inline const juce::Point<int> minimum{ 540, 240 };
inline const juce::Point<int> alignmentCurve{ 344, 192 };
inline const juce::Point<int> anechoicFlatCurve{ 344, 240 };
inline const juce::Point<int> processingSwitch{ 112, 168 };
inline const juce::Point<int> hardBypass{ 132, 224 };
inline const juce::Point<int> speakerSelector{ 345, 136 };
inline const juce::Point<int> manual{ 680, 21 };
inline const juce::Point<int> showAbout{ 117, 53 };
inline const juce::Point<int> closeAbout{ 24, 36 };
} // namespace at

/** An editor of a processor prepared like a host prepares it, open in a window of its own. */
class OpenEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.preparations.clear();
    }

    void open()
    {
        editor.reset (dynamic_cast<PluginEditor*> (processor.createEditor()));
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setVisible (true);

        // What a window manager does for the window a user works in; pop-up menus close at once
        // in an application that has no focus.
        editor->toFront (true);
        runMessageLoop();
    }

    void click (juce::Point<int> position) { clickAt (*editor, position); }

    /** The control a click at `position` reaches, or null when the point is inert. */
    juce::Component* controlAt (juce::Point<int> position) const
    {
        auto* component = editor->getComponentAt (position);

        while (component != nullptr && component != editor.get()
               && component->getParentComponent() != editor.get())
            component = component->getParentComponent();

        return component == editor.get() ? nullptr : component;
    }

    juce::Button* buttonAt (juce::Point<int> position) const
    {
        return dynamic_cast<juce::Button*> (controlAt (position));
    }

    juce::ComboBox* selector() const
    {
        return dynamic_cast<juce::ComboBox*> (controlAt (at::speakerSelector));
    }

    juce::Image render() const
    {
        return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    RecordingProcessor processor;
    std::unique_ptr<PluginEditor> editor;
};
} // namespace editor_test
