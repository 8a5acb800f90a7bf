#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace host_test
{
/** A built plug-in file and the format the host loads it as. */
struct Deliverable
{
    const char* format;
    const char* path;
};

inline void PrintTo (const Deliverable& d, std::ostream* os) { *os << d.format; }

inline const Deliverable vst3{ "VST3", PHASEWRIGHT_VST3_FILE };
inline const Deliverable vst2{ "VST", PHASEWRIGHT_VST_FILE };

/** Names a test case after the deliverable's format. */
inline std::string formatName (const ::testing::TestParamInfo<Deliverable>& info)
{
    return info.param.format;
}
} // namespace host_test
