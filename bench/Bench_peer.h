#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <string>

namespace side_by_side
{
/** One cell of the grid: the host rate and block size, and the impulse response the engine
    makes of the embedded one at that rate. */
struct Cell
{
    double rate;
    int block;
    int ir_length;
};

/** What every convolver of a cell is built from: the embedded impulse response as the plug-in
    carries it (for our own intake), and the same response resampled to the host rate by our
    resampler (for the peers, which then convolve exactly what our engine convolves). */
struct Setup
{
    Cell cell;
    const juce::AudioBuffer<float>* embedded_ir;  // mono, at embedded_rate
    const juce::AudioBuffer<float>* switched_ir;  // another response of the same length
    const juce::AudioBuffer<float>* resampled_ir; // mono, at cell.rate
    double embedded_rate;
};

enum class Peer_kind
{
    juce_uniform,
    juce_non_uniform,
    zita,
    fftw_overlap_add,
    engine,
    processor
};

/** Every convolver of a cell, the four peers first, then ours. */
inline constexpr Peer_kind every_peer_kind[] = {
    Peer_kind::juce_uniform,     Peer_kind::juce_non_uniform, Peer_kind::zita,
    Peer_kind::fftw_overlap_add, Peer_kind::engine,           Peer_kind::processor
};

/** A stereo zero-latency convolver measured side by side with the others.

    Threading: built, run and destroyed by the benchmark thread; a peer that runs part of its
    work on threads of its own (zita-convolver) starts and stops them itself.
*/
class Peer
{
public:
    virtual ~Peer() = default;

    /** Replaces both channels of one host block by their convolution. */
    virtual void process (juce::AudioBuffer<float>& block) = 0;

    /** Calls after which the peer's own work pattern repeats. */
    virtual int schedule_period() const { return 1; }

    /** What the peer multiplies its output by, on top of the convolution. */
    virtual float output_gain() const { return 1.0f; }

    /** Real-time operation: work handed to other threads is not waited for. */
    virtual void set_paced (bool) {}

    /** Blocks whose results came late in real-time operation (the peer dropped work). */
    virtual int late_blocks() const { return 0; }

    /** Loads the other impulse response of the same length into the running convolver, as a
        model switch does; false where the peer has no such operation. */
    virtual bool switch_model() { return false; }
};

std::unique_ptr<Peer> make_peer (Peer_kind kind, const Setup& setup, int head_size = 0);

std::unique_ptr<Peer> make_juce_peer (const Setup& setup, int head_size);
std::unique_ptr<Peer> make_zita_peer (const Setup& setup);
std::unique_ptr<Peer> make_fftw_overlap_add_peer (const Setup& setup);
std::unique_ptr<Peer> make_engine_peer (const Setup& setup);
std::unique_ptr<Peer> make_processor_peer (const Setup& setup);

/** The version of the zita-convolver library loaded, "major.minor". */
std::string zita_version();

/** A mono impulse response as the plug-in carries it, and its rate. */
struct Embedded_response
{
    juce::AudioBuffer<float> buffer;
    double rate = 0.0;
};

/** The longest embedded impulse response (Crane, full range), with natural or linear bass;
    the two have the same length, so going from one to the other is a model switch. */
Embedded_response embedded_response (bool linear_bass);

/** The name of a peer in the tables, with the head size of JUCE's non-uniform convolution. */
std::string peer_name (Peer_kind kind);
} // namespace side_by_side
