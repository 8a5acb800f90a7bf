#pragma once

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace test_support
{
/** Redirects a standard stream into a string while alive, so that a test can read the lines
    written to it. */
class Captured_stream
{
public:
    explicit Captured_stream (std::ostream& s) : stream (s), previous (s.rdbuf (captured.rdbuf()))
    {
    }

    ~Captured_stream() { stream.rdbuf (previous); }

    Captured_stream (const Captured_stream&) = delete;
    Captured_stream& operator= (const Captured_stream&) = delete;

    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::istringstream text (captured.str());

        for (std::string line; std::getline (text, line);)
            result.push_back (line);

        return result;
    }

private:
    std::ostream& stream;
    std::ostringstream captured;
    std::streambuf* previous;
};
} // namespace test_support
