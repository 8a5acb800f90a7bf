/*
 * Lists each embedded impulse response with the sizes the tests expect of it, and turns a resource
 * name into its stem and into the file name it is built from. In every row, bytes equals a 44-byte
 * header plus four bytes per frame.
 */
#pragma once

#include <string>

namespace resource_tests
{
/** One embedded impulse response as the plug-in's resource table describes it. */
struct ImpulseResponseRow
{
    const char* resourceName;
    // Whole resource size in bytes, e.g. 96044 = 44 + 4 × 24000 for a 24000-frame row.
    int bytes;
    int frames;
    int peakFrame;
};

// Each row's peakFrame lies below its frames, e.g. 12000 of 24000.
inline constexpr ImpulseResponseRow impulseResponseTable[] = {
    { "WRN_Natural_Bass_Full_Range_wav", 96044, 24000, 12000 },
    { "WRN_Natural_Bass_Linear_500Hz_wav", 20044, 5000, 500 },
    { "WRN_Natural_Bass_Minimum_Phase_wav", 1644, 400, 200 },
    { "WRN_Linear_Full_Range_wav", 96044, 24000, 12000 },
    { "WRN_Linear_Linear_500Hz_wav", 20044, 5000, 500 },
    { "WRN_Linear_Minimum_Phase_wav", 20044, 5000, 1000 },
    { "FNC_Natural_Bass_Full_Range_wav", 96044, 24000, 12000 },
    { "FNC_Natural_Bass_Linear_500Hz_wav", 20044, 5000, 500 },
    { "FNC_Natural_Bass_Minimum_Phase_wav", 8044, 2000, 200 },
    { "FNC_Linear_Full_Range_wav", 96044, 24000, 12000 },
    { "FNC_Linear_Linear_500Hz_wav", 20044, 5000, 500 },
    { "FNC_Linear_Minimum_Phase_wav", 12044, 3000, 1000 },
    { "HRN_Natural_Bass_Full_Range_wav", 120044, 30000, 15000 },
    { "HRN_Natural_Bass_Linear_500Hz_wav", 40044, 10000, 500 },
    { "HRN_Natural_Bass_Minimum_Phase_wav", 1644, 400, 200 },
    { "HRN_Linear_Full_Range_wav", 120044, 30000, 15000 },
    { "HRN_Linear_Linear_500Hz_wav", 40044, 10000, 500 },
    { "HRN_Linear_Minimum_Phase_wav", 20044, 5000, 1000 },
    { "CRN_Natural_Bass_Full_Range_wav", 120044, 30000, 15000 },
    { "CRN_Natural_Bass_Linear_500Hz_wav", 24044, 6000, 500 },
    { "CRN_Natural_Bass_Minimum_Phase_wav", 3244, 800, 200 },
    { "CRN_Linear_Full_Range_wav", 120044, 30000, 15000 },
    { "CRN_Linear_Linear_500Hz_wav", 40044, 10000, 500 },
    { "CRN_Linear_Minimum_Phase_wav", 16044, 4000, 800 },
};

/** A resource name without its "_wav" ending: "WRN_Linear_Full_Range_wav" gives
    "WRN_Linear_Full_Range". */
inline std::string stemOf (const std::string& resourceName)
{
    const std::string ending = "_wav";
    // Drops the last four characters without checking that they are "_wav"; for a name shorter
    // than four the length wraps, so substr returns the name whole.
    return resourceName.substr (0, resourceName.size() - ending.size());
}

/** The committed file a resource is made from: "WRN_Linear_Full_Range.wav". */
inline std::string fileNameOf (const std::string& resourceName)
{
    // The stem plus ".wav", so a resource name and its file differ only in the separator before
    // wav.
    return stemOf (resourceName) + ".wav";
}
} // namespace resource_tests
