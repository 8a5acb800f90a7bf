#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** An impulse response as read from the embedded resources: its samples and their rate.

    A buffer without channels and a rate of 0 stand for a failed load.
*/
struct ImpulseResponse
{
    juce::AudioBuffer<float> buffer;
    double sampleRate = 0.0;

    bool isEmpty() const
    {
        return buffer.getNumChannels() == 0 || buffer.getNumSamples() == 0 || ! (sampleRate > 0.0);
    }
};
