#pragma once

// What tests and benchmarks see of the processor beyond what a host sees. The processor only
// names this struct as a friend; the plug-in never compiles it.

#include "engine/Convolution_engine.h"
#include "processor/PhasewrightAudioProcessor.h"

/** The processor's engine, for looking at it while no block runs. */
struct PhasewrightAudioProcessorInspector
{
    /** The engine of the last preparation, or null. */
    static const kestrix::Convolution_engine* engine (const PhasewrightAudioProcessor& processor)
    {
        return processor.convolutionEngine.get();
    }
};
