#pragma once

#include <cstddef>

namespace test_support
{
/** Counts the heap allocations made on the calling thread while it is alive.

    The test executables replace the global operator new so that a test can show that a
    real-time path allocates nothing, e.g.

        AllocationCounter counter;
        stage.process (...);
        EXPECT_EQ (counter.count(), 0u);
*/
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    std::size_t count() const;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

private:
    std::size_t startCount;
    bool wasCounting;
};
} // namespace test_support
