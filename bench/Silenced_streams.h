#pragma once

#include <iostream>
#include <sstream>

namespace bench_support
{
/** Sends the intake's diagnostic lines (std::cout, std::clog) nowhere while alive. */
class Silenced_streams
{
public:
    Silenced_streams() : out (std::cout.rdbuf (sink.rdbuf())), log (std::clog.rdbuf (sink.rdbuf()))
    {
    }

    ~Silenced_streams()
    {
        std::cout.rdbuf (out);
        std::clog.rdbuf (log);
    }

    Silenced_streams (const Silenced_streams&) = delete;
    Silenced_streams& operator= (const Silenced_streams&) = delete;

private:
    std::ostringstream sink;
    std::streambuf* out;
    std::streambuf* log;
};
} // namespace bench_support
