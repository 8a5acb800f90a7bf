// Our own convolver, once through the engine with the real intake of an embedded impulse
// response and once through the whole processor as a host drives it.

#include "bench/Bench_peer.h"
#include "bench/Silenced_streams.h"
#include "engine/Convolution_engine.h"
#include "processor/PhasewrightAudioProcessor.h"
#include "tests/support/ProcessorInspector.h"

#include <stdexcept>

namespace side_by_side
{
namespace
{
// Both peers work on stereo buffers, and the engine is told this channel count on every process
// call and on every load.
constexpr int stereo = 2;
constexpr float no_taper = 1.0f;
// output_gain turns this into a linear factor of 10^(-9/20), about 0.355; the engine peer does not
// override output_gain here.
constexpr float processor_output_db = -9.0f;

// Throws when a peer convolves a different length than the cell's response, naming the peer; for
// example, "the engine convolves 48000 samples instead of 96000".
void check_length (std::size_t length, const Setup& setup, const char* what)
{
    if (length != (std::size_t) setup.cell.ir_length)
        throw std::runtime_error (std::string (what) + " convolves " + std::to_string (length)
                                  + " samples instead of " + std::to_string (setup.cell.ir_length));
}

// The number of calls after which the engine's partition work repeats; a plan with no levels gives
// a period of one call.
int schedule_period_of (const kestrix::Convolution_engine& engine)
{
    // Partition sizes are powers of two in blocks, so the longest one's period holds them all.
    return engine.partition_plan().levels.empty() ? 1 : engine.partition_plan().levels.back().size;
}

class Engine_peer : public Peer
{
public:
    // The engine is built at the cell's rate and block, then loaded with the natural embedded
    // response at its own rate, so the length check runs on what was actually loaded.
    explicit Engine_peer (const Setup& setup_in)
        : setup (setup_in), engine (setup.cell.rate, setup.cell.block)
    {
        load (*setup.embedded_ir);
        check_length (engine.ir_length(), setup, "the engine");
    }

    void process (juce::AudioBuffer<float>& buffer) override { engine.process (buffer, stereo); }

    int schedule_period() const override { return schedule_period_of (engine); }

    // Alternates on every call: the first call loads the switched response, the next call the
    // embedded one again. run_all requires both to have one length, so the constructor's length
    // check still holds.
    bool switch_model() override
    {
        switched = ! switched;
        load (switched ? *setup.switched_ir : *setup.embedded_ir);
        return true;
    }

private:
    // The intake's diagnostic output is silenced for the duration of the load. A refused response
    // throws, so a peer never runs without a response.
    void load (const juce::AudioBuffer<float>& ir)
    {
        const bench_support::Silenced_streams silence;

        if (! engine.set_impulse_response (ir, setup.embedded_rate, stereo, no_taper))
            throw std::runtime_error ("the engine refused the impulse response");
    }

    // engine is initialised from this member, not from setup_in, so setup must stay declared
    // before engine; otherwise engine would read a Setup that is not yet constructed.
    Setup setup;
    kestrix::Convolution_engine engine;
    bool switched = false;
};

class Processor_peer : public Peer
{
public:
    // The three model parameters are set before prepareToPlay, and the rate and block are given to
    // setRateAndBufferSizeDetails as well, so the engine it prepares uses this model at the cell's
    // settings.
    explicit Processor_peer (const Setup& setup_in) : setup (setup_in)
    {
        processor.speakerModel = CRN;
        processor.bassModel = Natural_Bass;
        processor.phaseModel = Full_Range;
        processor.setRateAndBufferSizeDetails (setup.cell.rate, setup.cell.block);
        {
            const bench_support::Silenced_streams silence;
            processor.prepareToPlay (setup.cell.rate, setup.cell.block);
        }

        // A processor that prepared no engine cannot be measured, so construction fails here
        // rather than timing an empty path.
        if (PhasewrightAudioProcessorInspector::engine (processor) == nullptr)
            throw std::runtime_error ("the processor did not prepare its engine");

        check_length (PhasewrightAudioProcessorInspector::engine (processor)->ir_length(),
                      setup,
                      "the processor");
    }

    void process (juce::AudioBuffer<float>& buffer) override
    {
        // The MIDI buffer stays empty; it exists only because processBlock takes one.
        processor.processBlock (buffer, midi);
    }

    int schedule_period() const override
    {
        return schedule_period_of (*PhasewrightAudioProcessorInspector::engine (processor));
    }

    float output_gain() const override
    {
        return juce::Decibels::decibelsToGain (processor_output_db);
    }

    bool switch_model() override
    {
        // Toggles the bass model between Natural_Bass and Linear, then reloads with the intake's
        // output silenced; the length is not checked again.
        processor.bassModel = processor.bassModel.load() == Natural_Bass ? Linear : Natural_Bass;
        const bench_support::Silenced_streams silence;
        processor.reloadImpulseResponse();
        return true;
    }

private:
    Setup setup;
    PhasewrightAudioProcessor processor;
    juce::MidiBuffer midi;
};
} // namespace

std::unique_ptr<Peer> make_engine_peer (const Setup& setup)
{
    return std::make_unique<Engine_peer> (setup);
}

std::unique_ptr<Peer> make_processor_peer (const Setup& setup)
{
    return std::make_unique<Processor_peer> (setup);
}

// A throwaway processor with the same speaker and phase models reads the embedded response for
// either bass model; the samples and their native rate are returned, and an empty read throws.
Embedded_response embedded_response (bool linear_bass)
{
    PhasewrightAudioProcessor processor;
    processor.speakerModel = CRN;
    processor.bassModel = linear_bass ? Linear : Natural_Bass;
    processor.phaseModel = Full_Range;

    const bench_support::Silenced_streams silence;
    auto ir = processor.loadInternalIR();

    if (ir.isEmpty())
        throw std::runtime_error ("the embedded impulse response could not be read");

    return { std::move (ir.buffer), ir.sampleRate };
}
} // namespace side_by_side
