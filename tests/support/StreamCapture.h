#pragma once

#include <ostream>
#include <sstream>
#include <string>

namespace test_support
{
/** Collects what is written to a standard stream while it is alive. */
class StreamCapture
{
public:
    explicit StreamCapture (std::ostream& streamToCapture)
        : stream (streamToCapture), previous (streamToCapture.rdbuf (captured.rdbuf()))
    {
    }

    ~StreamCapture() { stream.rdbuf (previous); }

    std::string text() const { return captured.str(); }

    StreamCapture (const StreamCapture&) = delete;
    StreamCapture& operator= (const StreamCapture&) = delete;

private:
    std::ostream& stream;
    std::ostringstream captured;
    std::streambuf* previous;
};
} // namespace test_support
