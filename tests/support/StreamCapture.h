#pragma once

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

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

    /** What was written, one entry per line, without the line ends. */
    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::istringstream written (captured.str());

        for (std::string line; std::getline (written, line);)
            result.push_back (line);

        return result;
    }

    StreamCapture (const StreamCapture&) = delete;
    StreamCapture& operator= (const StreamCapture&) = delete;

private:
    std::ostream& stream;
    std::ostringstream captured;
    std::streambuf* previous;
};
} // namespace test_support
