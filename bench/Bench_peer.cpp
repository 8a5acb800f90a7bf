/*
 * Maps each peer kind to the factory that builds it and to the name it carries in the tables; the
 * two JUCE kinds share one factory and differ only in the head size passed to it.
 */
#include "bench/Bench_peer.h"

namespace side_by_side
{
std::unique_ptr<Peer> make_peer (Peer_kind kind, const Setup& setup, int head_size)
{
    switch (kind)
    {
        case Peer_kind::juce_uniform:
            // A head of zero makes the JUCE peer build its default uniform convolution, so the
            // head_size argument is ignored for this kind.
            return make_juce_peer (setup, 0);
        case Peer_kind::juce_non_uniform:
            return make_juce_peer (setup, head_size);
        case Peer_kind::zita:
            return make_zita_peer (setup);
        case Peer_kind::fftw_overlap_add:
            return make_fftw_overlap_add_peer (setup);
        case Peer_kind::engine:
            return make_engine_peer (setup);
        case Peer_kind::processor:
            return make_processor_peer (setup);
    }

    // Reached only for a value outside the enumerators, since every enumerator returns inside the
    // switch.
    return nullptr;
}

std::string peer_name (Peer_kind kind)
{
    switch (kind)
    {
        case Peer_kind::juce_uniform:
            return "juce_uniform";
        case Peer_kind::juce_non_uniform:
            return "juce_non_uniform";
        case Peer_kind::zita:
            return "zita";
        case Peer_kind::fftw_overlap_add:
            return "fftw_ola";
        case Peer_kind::engine:
            return "ours_engine";
        case Peer_kind::processor:
            return "ours_processor";
    }

    return "?";
}
} // namespace side_by_side
