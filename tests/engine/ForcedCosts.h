#pragma once

#include "engine/Fft_processor_ipp.h"
#include "engine/Partition_planer_wisdom.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace test_support
{
/** Costs in milliseconds that grow with the size like the real operations do. */
struct Cost_model
{
    double fft_per_sample_and_stage = 1.0e-6; // F(n) = k n log2 n
    double cmad_per_value = 2.0e-6;           // C(n) = k n
    double mad_per_float = 1.0e-7;            // M(n) = k n
};

/** Stores the model's cost for every size that a plan for `ir_length` samples in blocks of
    `block_size` can ask for, so that planning measures nothing and its result is known. */
inline void force_costs (std::size_t block_size, std::size_t ir_length, const Cost_model& model)
{
    auto& wisdom = kestrix::Partition_planer_wisdom::instance();
    const auto tag = kestrix::Fft_processor_ipp::implementation_tag();
    const auto largest = 2 * std::max (ir_length, block_size);

    for (auto n = 2 * block_size; n <= largest; n *= 2)
    {
        const auto size = static_cast<double> (n);
        wisdom.set_fft_cost (tag, n, model.fft_per_sample_and_stage * size * std::log2 (size));
        wisdom.set_cmad_cost (tag, n, model.cmad_per_value * size);
    }

    wisdom.set_mad_cost (tag, block_size, model.mad_per_float * static_cast<double> (block_size));
}
} // namespace test_support
