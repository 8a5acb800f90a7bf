/*
 * Tests convolution stages alone and in hand-built chains. The chain tests check output against a
 * direct convolution over many block sizes, level layouts and call sizes, including a stage at
 * zero input delay whose partitions are longer than a block. Stages are driven through process,
 * which takes calls of any size, or through convolve_block, which takes exactly one block. The job
 * tests read the stage's queue through Convolution_stage_inspector to check how the
 * multiply-accumulate work of later partitions is cut into bin ranges and paced. The last tests
 * cover stage copies and partition providers.
 */
#include "ConvolutionReference.h"
#include "EngineInspectors.h"
#include "HandBuiltChain.h"
#include "ProcessInCalls.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <numeric>
#include <ostream>
#include <set>
#include <tuple>

namespace
{
using engine_test::Level;
using engine_test::Stage;
using Inspector = kestrix::Convolution_stage_inspector;

// Rounds up to the next multiple: round_up (10, 4) is 12, and round_up (12, 4) stays 12.
std::size_t round_up (std::size_t value, std::size_t multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

// Runs x through the chain in calls of call_size samples. Every stage adds into one cleared
// output, which then replaces the call's buffer, so the result is the summed wet signal with the
// dry input gone.
std::vector<float> run_chain (const kestrix::Convolution_engine::Chain& chain,
                              const std::vector<float>& x,
                              std::size_t call_size)
{
    return test_support::processInCalls (
        x,
        { static_cast<int> (call_size) },
        [&chain] (juce::AudioBuffer<float>& buffer)
        {
            juce::AudioBuffer<float> output (1, buffer.getNumSamples());
            output.clear();

            // All stages get the same input and the same output, so their parts of the impulse
            // response add up rather than run in series.
            for (const auto& stage : chain)
                stage->process (buffer, 0, output, 0);

            buffer.makeCopyOf (output);
        });
}

// Wraps samples in a one-channel buffer of the same length, the form add_partition is given here.
juce::AudioBuffer<float> partition_of (const std::vector<float>& samples)
{
    juce::AudioBuffer<float> buffer (1, static_cast<int> (samples.size()));
    std::copy (samples.begin(), samples.end(), buffer.getWritePointer (0));
    return buffer;
}

//==============================================================================
// A chain cut by hand from an impulse response, its later stages at positions Q with start
// offset Q + B - N, must add up to the direct convolution with no latency, whatever the host's
// call size.
struct Chain_case
{
    const char* name;
    std::size_t block_size;
    std::vector<Level> levels;
    std::size_t ir_length;
    // Fixed for the whole run and may differ from the block size, as in B1CallsOfThree or
    // B64OneAndAHalfCalls.
    std::size_t call_size;
};

std::ostream& operator<< (std::ostream& stream, const Chain_case& c) { return stream << c.name; }

class Chain_matches_direct_convolution : public ::testing::TestWithParam<Chain_case>
{
};

TEST_P (Chain_matches_direct_convolution, ToSinglePrecision)
{
    const auto& c = GetParam();
    const auto ir = test_support::randomSignal (c.ir_length, 101);
    const auto chain = engine_test::build_chain (ir, c.levels, c.block_size);

    const auto largest = c.levels.back().size * c.block_size;
    const auto covered = engine_test::covered_length (c.levels, c.block_size);
    // Rounded to a multiple of lcm (call size, block), so the run ends on both a call edge and a
    // block edge. For example, B = 64 with calls of 96 rounds to a multiple of 192.
    const auto length = round_up (2 * covered + 3 * largest, std::lcm (c.call_size, c.block_size));
    const auto x = test_support::randomSignal (length, 102);

    const auto y = run_chain (chain, x, c.call_size);

    EXPECT_LT (test_support::relativeError (y, test_support::directConvolution (x, ir)),
               engine_test::single_precision_tolerance);
}

// Cases with call sizes that are not multiples of the block, such as 3 for B = 1 and 96 for B =
// 64, test the stages' handling of unfinished blocks.
INSTANTIATE_TEST_SUITE_P (
    Layouts,
    Chain_matches_direct_convolution,
    ::testing::Values (
        Chain_case{ "B1FirstStageOnly", 1, { { 5, 1 } }, 5, 1 },
        Chain_case{ "B1ThreeLevels", 1, { { 2, 1 }, { 3, 2 }, { 4, 8 } }, 37, 1 },
        Chain_case{ "B1CallsOfThree", 1, { { 2, 1 }, { 3, 2 }, { 4, 8 } }, 37, 3 },
        Chain_case{ "B7OddBlocks", 7, { { 2, 1 }, { 2, 2 }, { 3, 4 } }, 120, 7 },
        Chain_case{ "B7CallsOfTwoBlocks", 7, { { 2, 1 }, { 2, 2 }, { 3, 4 } }, 120, 14 },
        Chain_case{ "B32Doubling", 32, { { 2, 1 }, { 1, 2 }, { 1, 4 }, { 1, 8 } }, 500, 32 },
        Chain_case{ "B64FourBlocksAtQ", 64, { { 4, 1 }, { 3, 4 } }, 1000, 64 },
        Chain_case{ "B64HalfCalls", 64, { { 2, 1 }, { 2, 2 }, { 2, 4 } }, 850, 32 },
        Chain_case{ "B64OneAndAHalfCalls", 64, { { 2, 1 }, { 2, 2 }, { 2, 4 } }, 850, 96 },
        Chain_case{ "B512SinglePartition", 512, { { 1, 1 } }, 512, 512 },
        Chain_case{ "B512", 512, { { 2, 1 }, { 2, 2 }, { 3, 4 } }, 9000, 512 },
        Chain_case{ "B512HalfCalls", 512, { { 2, 1 }, { 2, 2 }, { 3, 4 } }, 9000, 256 },
        Chain_case{ "B512CallsOfThreeBlocks", 512, { { 2, 1 }, { 2, 2 }, { 3, 4 } }, 9000, 1536 }),
    [] (const auto& param_info) { return std::string (param_info.param.name); });

// A stage at s = 0 with partitions longer than a block transforms a block's own samples, but its
// output lags by N - B, so unfinished blocks take what the latest transform left on its pacing
// blocks and a preview of the transform to come on its transform blocks.
TEST (Convolution_stage, LongPartitionsAtNoInputDelayFollowAnyCallSizes)
{
    constexpr std::size_t block = 16;
    constexpr std::size_t length = 4 * block;
    const auto ir = test_support::randomSignal (3 * length, 30);
    // The reference is the real impulse response behind length - block = 48 zeros, the N - B lag
    // predicted above.
    std::vector<float> delayed (length - block, 0.0f);
    delayed.insert (delayed.end(), ir.begin(), ir.end());
    const auto x = test_support::randomSignal (20 * length + 7, 31);

    // Calls of single samples, of one short of a block, of one and a half blocks, and a mixed
    // cycle of 0, 3, 16 and 33 samples.
    const std::vector<std::vector<int>> patterns{ { 1 },
                                                  { block - 1 },
                                                  { block + block / 2 },
                                                  { 0, 3, block, 2 * block + 1 } };

    for (const auto& pattern : patterns)
    {
        // Partition length 64, input delay 0 and block 16; each pattern gets a fresh stage, so no
        // state carries over between patterns.
        Stage stage (length, 0, block);
        // Three consecutive 64-sample slices cover all 192 samples of ir, all on channel 0.
        for (std::size_t p = 0; p < 3; ++p)
            stage.add_partition (partition_of (std::vector<float> (
                                     ir.begin() + static_cast<std::ptrdiff_t> (p * length),
                                     ir.begin() + static_cast<std::ptrdiff_t> ((p + 1) * length))),
                                 0);

        const auto y = test_support::processInCalls (
            x,
            pattern,
            [&stage] (juce::AudioBuffer<float>& buffer)
            {
                juce::AudioBuffer<float> output (1, buffer.getNumSamples());
                output.clear();
                stage.process (buffer, 0, output, 0);
                buffer.makeCopyOf (output);
            });

        EXPECT_LT (test_support::relativeError (y, test_support::directConvolution (x, delayed)),
                   engine_test::single_precision_tolerance)
            << "calls of " << pattern.front() << " samples first";
    }
}

//==============================================================================
// The multiply-accumulate work of partitions 1 ... P-1 is cut into bin ranges at every
// transform and spread over the blocks up to the next one.
struct Split_case
{
    std::size_t block_size;
    std::size_t partition_length;
    std::size_t num_partitions;
    // Expected result of job_chunk for these sizes.
    std::size_t chunk;
    // Expected number of bin-range jobs for each of the partitions 1 ... P-1.
    std::size_t jobs_per_partition;
};

std::ostream& operator<< (std::ostream& stream, const Split_case& c)
{
    return stream << "B " << c.block_size << " N " << c.partition_length << " P "
                  << c.num_partitions;
}

class Job_split : public ::testing::TestWithParam<Split_case>
{
protected:
    // Builds a stage of P random partitions, each seeded by its index, plus one-block input and
    // output buffers.
    void SetUp() override
    {
        const auto& c = GetParam();
        stage = std::make_unique<Stage> (c.partition_length, 0, c.block_size);

        for (std::size_t p = 0; p < c.num_partitions; ++p)
            stage->add_partition (
                partition_of (
                    test_support::randomSignal (c.partition_length, static_cast<unsigned> (p))),
                0);

        input.setSize (1, static_cast<int> (c.block_size));
        output.setSize (1, static_cast<int> (c.block_size));
    }

    void run_block()
    {
        // Each block draws a fresh seed, so no two blocks repeat.
        const auto samples = test_support::randomSignal (GetParam().block_size, seed++);
        std::copy (samples.begin(), samples.end(), input.getWritePointer (0));
        output.clear();
        stage->convolve_block (input, output);
    }

    /** Runs blocks up to and including the first transform (s = 0: after N/B blocks). */
    void run_first_period()
    {
        const auto& c = GetParam();
        for (std::size_t b = 0; b < c.partition_length / c.block_size; ++b)
            run_block();
    }

    std::unique_ptr<Stage> stage;
    juce::AudioBuffer<float> input;
    juce::AudioBuffer<float> output;
    unsigned seed = 200;
};

TEST_P (Job_split, CoversEveryBinOfEveryLaterPartitionOnceInOrder)
{
    const auto& c = GetParam();
    EXPECT_EQ (Inspector::job_chunk<Stage> (c.num_partitions, c.partition_length, c.block_size),
               c.chunk);

    run_first_period();

    // The queue is read right after the first transform, before any pacing block has taken work
    // from it.
    const auto& jobs = Inspector::pending_jobs (*stage).jobs();
    ASSERT_EQ (jobs.size(), (c.num_partitions - 1) * c.jobs_per_partition);
    EXPECT_EQ (Inspector::jobs_at_transform (*stage), jobs.size());

    // Jobs cover bins 0 ... N + 1 of each later partition. With B 512, N 1024 and chunk 512, that
    // is 1026 bins split into 512, 512 and 2: the three jobs of the first table row.
    const auto bins = c.partition_length + 2;
    std::vector<const void*> accumulators;
    // Starting at bins makes the first job open a partition, and so does each job after one that
    // ends at bins.
    std::size_t covered = bins;

    for (const auto& job : jobs)
    {
        if (covered == bins)
        {
            EXPECT_EQ (job.first, 0u) << "a partition's jobs start at bin 0";
            accumulators.push_back (job.accumulator);
            covered = 0;
        }

        EXPECT_EQ (job.accumulator, accumulators.back());
        EXPECT_EQ (job.first, covered) << "gap or overlap between jobs";
        EXPECT_GT (job.end, job.first);
        EXPECT_LE (job.end - job.first, c.chunk);
        covered = job.end;
    }

    EXPECT_EQ (covered, bins);
    EXPECT_EQ (accumulators.size(), c.num_partitions - 1);
    EXPECT_EQ (std::set<const void*> (accumulators.begin(), accumulators.end()).size(),
               accumulators.size())
        << "each partition adds into its own accumulator";
}

// After the first transform, each pacing block must take work, so that after pacing block k at
// most the share 1 - (k + 1) B / N of the queue, plus one job, is left.
TEST_P (Job_split, PacingEmptiesTheQueueBeforeTheNextTransform)
{
    const auto& c = GetParam();
    const auto blocks_per_period = c.partition_length / c.block_size;
    run_first_period();

    const auto queued = Inspector::pending_jobs (*stage).size();

    for (std::size_t k = 1; k < blocks_per_period; ++k)
    {
        const auto before = Inspector::pending_jobs (*stage).size();
        run_block();
        const auto after = Inspector::pending_jobs (*stage).size();

        EXPECT_LE (after, before);
        // For B 64, N 256, P 2: five jobs are queued and a period has four blocks. After k = 1 at
        // most 5 * 0.5 + 1 = 3.5 jobs may remain, after k = 2 at most 2.25, after k = 3 at most 1,
        // and then the queue must be empty.
        const double share_left = 1.0
                                  - static_cast<double> ((k + 1) * c.block_size)
                                        / static_cast<double> (c.partition_length);
        EXPECT_LE (static_cast<double> (after), static_cast<double> (queued) * share_left + 1.0)
            << "pacing block " << k;
    }

    // With N = B, as in the B 1, N 1 row, there are no pacing blocks, so no block exists at which
    // the queue must be empty.
    if (blocks_per_period > 1)
    {
        EXPECT_TRUE (Inspector::pending_jobs (*stage).empty());
    }

    // The block after the full period is the next transform, which must queue the same number of
    // jobs again.
    run_block();
    EXPECT_EQ (Inspector::pending_jobs (*stage).size(), queued) << "the next transform queues anew";
}

// Jobs per partition is ceil ((N + 2) / chunk). For example, 258 bins in chunks of 64 give five
// jobs, in chunks of 128 three, and 302 bins in chunks of 296 give two.
INSTANTIATE_TEST_SUITE_P (Table,
                          Job_split,
                          ::testing::Values (Split_case{ 512, 1024, 2, 512, 3 },
                                             Split_case{ 64, 128, 10, 130, 1 },
                                             Split_case{ 2, 16, 2, 8, 3 },
                                             Split_case{ 1, 4, 2, 6, 1 },
                                             Split_case{ 1, 1, 3, 3, 1 },
                                             Split_case{ 64, 256, 2, 64, 5 },
                                             Split_case{ 64, 256, 3, 128, 3 },
                                             Split_case{ 100, 300, 4, 296, 2 }));

// A single partition leaves no later partitions, so no transform in these twelve blocks of N = 4B
// may queue a job.
TEST (Convolution_stage, SinglePartitionNeverQueuesWork)
{
    constexpr std::size_t block = 16;
    Stage stage (4 * block, 0, block);
    stage.add_partition (partition_of (test_support::randomSignal (4 * block, 1)), 0);

    juce::AudioBuffer<float> input (1, block);
    juce::AudioBuffer<float> output (1, block);

    for (int b = 0; b < 12; ++b)
    {
        const auto samples = test_support::randomSignal (block, static_cast<unsigned> (b));
        std::copy (samples.begin(), samples.end(), input.getWritePointer (0));
        output.clear();
        stage.convolve_block (input, output);

        EXPECT_TRUE (Inspector::pending_jobs (stage).empty());
        EXPECT_EQ (Inspector::jobs_at_transform (stage), 0u);
    }
}

//==============================================================================
TEST (Convolution_stage, CopiesConvolveAloneWithTheSamePartitions)
{
    // A copied chain and its original must each give the direct convolution of their own input,
    // without either one disturbing the other.
    constexpr std::size_t block = 16;
    const std::vector<Level> levels{ { 2, 1 }, { 2, 2 }, { 2, 4 } };
    const auto ir = test_support::randomSignal (engine_test::covered_length (levels, block), 3);
    const auto original = engine_test::build_chain (ir, levels, block);

    kestrix::Convolution_engine::Chain copy;
    // Each stage is copied through Stage's copy constructor into a new shared pointer.
    for (const auto& stage : original)
        copy.push_back (std::make_shared<Stage> (static_cast<const Stage&> (*stage)));

    const auto x1 = test_support::randomSignal (40 * block, 4);
    const auto x2 = test_support::randomSignal (40 * block, 5);
    std::vector<float> y1;
    std::vector<float> y2;

    // Interleaved, so that any state shared between the copies would show.
    for (std::size_t start = 0; start < x1.size(); start += block)
    {
        const auto slice = [&] (const std::vector<float>& x)
        {
            return std::vector<float> (x.begin() + static_cast<std::ptrdiff_t> (start),
                                       x.begin() + static_cast<std::ptrdiff_t> (start + block));
        };
        // Each block is its own run_chain call, so continuity across blocks comes only from the
        // state kept inside the stages.
        const auto out1 = run_chain (original, slice (x1), block);
        const auto out2 = run_chain (copy, slice (x2), block);
        y1.insert (y1.end(), out1.begin(), out1.end());
        y2.insert (y2.end(), out2.begin(), out2.end());
    }

    EXPECT_LT (test_support::relativeError (y1, test_support::directConvolution (x1, ir)),
               engine_test::single_precision_tolerance);
    EXPECT_LT (test_support::relativeError (y2, test_support::directConvolution (x2, ir)),
               engine_test::single_precision_tolerance);
}

// N = B = 8, so every block is a transform, and the provider is asked at every block.
TEST (Convolution_stage, ProviderReplacesPartitionsAtEachTransform)
{
    constexpr std::size_t block = 8;
    constexpr int channel = 3;
    Stage stage (block, 0, block);
    // Both partitions start out zeroed, so any output has to come from what the provider returns.
    stage.add_partition (partition_of (std::vector<float> (block, 0.0f)), channel);
    stage.add_partition (partition_of (std::vector<float> (block, 0.0f)), channel);

    std::map<std::tuple<int, std::size_t, std::size_t>, int> calls;
    stage.partition_provider = [&calls] (int c, std::size_t offset, std::size_t length)
    {
        ++calls[{ c, offset, length }];
        // A short answer is zero-padded; an empty one keeps the partition.
        return offset == 0 ? std::vector<float>{ 1.0f } : std::vector<float>{};
    };

    const auto x = test_support::randomSignal (10 * block, 6);
    // A no-op deleter lets a shared pointer refer to the local stage without freeing it.
    const auto y = run_chain ({ std::shared_ptr<Stage> (&stage, [] (Stage*) {}) }, x, block);

    // The answer { 1.0 } at offset 0 becomes a unit impulse, and the empty answer at offset 8
    // keeps the zeroed partition, so the chain must pass x through unchanged.
    EXPECT_LT (test_support::relativeError (y, test_support::directConvolution (x, { 1.0f })),
               engine_test::single_precision_tolerance);
    // Ten blocks give ten transforms. Each transform asks for both partitions, with the offset
    // equal to the partition index times N: (3, 0, 8) and (3, 8, 8).
    const std::map<std::tuple<int, std::size_t, std::size_t>, int> expected{
        { { channel, 0, block }, 10 },
        { { channel, block, block }, 10 }
    };
    EXPECT_EQ (calls, expected);
}
// Copies share the original's spectra; one that is given a provider must rewrite only its own.
TEST (Convolution_stage, ACopyGivenAProviderLeavesTheOriginalsPartitionsAlone)
{
    constexpr std::size_t block = 8;
    const auto original_ir = test_support::randomSignal (2 * block, 11);
    const auto provided_ir = test_support::randomSignal (2 * block, 12);
    // Two 8-sample partitions cut from original_ir.
    auto original = std::make_shared<Stage> (block, 0, block);

    for (std::size_t start = 0; start < original_ir.size(); start += block)
        original->add_partition (partition_of (std::vector<float> (
                                     original_ir.begin() + (std::ptrdiff_t) start,
                                     original_ir.begin() + (std::ptrdiff_t) (start + block))),
                                 0);

    auto copy = std::make_shared<Stage> (*original);
    // The provider answers each request with the matching slice of provided_ir, so the copy's
    // partitions become provided_ir.
    copy->set_partition_provider (
        [&provided_ir] (int, std::size_t offset, std::size_t length)
        {
            return std::vector<float> (provided_ir.begin() + (std::ptrdiff_t) offset,
                                       provided_ir.begin() + (std::ptrdiff_t) (offset + length));
        });

    const auto x = test_support::randomSignal (10 * block, 13);
    // The copy runs first, so any rewrite of spectra it shares with the original would corrupt the
    // original's run that follows.
    const auto from_copy = run_chain ({ copy }, x, block);
    const auto from_original = run_chain ({ original }, x, block);

    EXPECT_LT (
        test_support::relativeError (from_copy, test_support::directConvolution (x, provided_ir)),
        engine_test::single_precision_tolerance);
    EXPECT_LT (test_support::relativeError (from_original,
                                            test_support::directConvolution (x, original_ir)),
               engine_test::single_precision_tolerance);
}
} // namespace
