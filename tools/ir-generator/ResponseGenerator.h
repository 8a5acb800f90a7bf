#pragma once

#include "tools/ir-generator/CorrectionDesigner.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace irgen
{
/** The design of one of the 24 files: which correction it holds, its length and where its
    peak lies. */
struct ResponseDesign
{
    int speaker; // index into speakerPhaseModels()
    BassModel bass;
    PhaseModel phase;
    int frames;
    int peakFrame;
};

/** The designs of the 24 files, speaker by speaker, then bass model, then phase model. */
const std::vector<ResponseDesign>& responseDesigns();

/** "<speaker>_<bass>_<phase>.wav", for instance "WRN_Natural_Bass_Full_Range.wav". */
std::string fileName (const ResponseDesign& design);

struct GeneratedResponse
{
    std::vector<std::int32_t> samples;

    /** Per phase component (the crossovers from low to high, then the vented box): where its
        correction takes full effect, or CorrectionDesigner::wholeBand. */
    std::vector<double> fullCorrectionFromHz;

    double magnitudeRippleDb;
};

/** Designs the correction of a file and quantises it to 32-bit PCM. */
class ResponseGenerator
{
public:
    /** Throws std::runtime_error when the design does not fit the file, or misses its peak
        frame or sum range. */
    GeneratedResponse generate (const ResponseDesign& design);

private:
    using Components = std::vector<CorrectionDesigner::Phase>;
    using Plan = std::vector<double>;

    const Components& componentsFor (int speaker, BassModel bass);
    Plan planFor (const Components& components, const ResponseDesign& design);
    double lowestFittingCut (const Components& components, Plan plan, const ResponseDesign& design);
    double rippleOf (const Components& components, const Plan& plan, const ResponseDesign& design);
    bool fits (const Components& components, const Plan& plan, const ResponseDesign& design);

    CorrectionDesigner designer;
    std::map<std::pair<int, BassModel>, Components> componentCache;
};

/** A complete mono 96 kHz 32-bit PCM WAV file: the 44-byte header and the samples. */
std::vector<unsigned char> encodeWav (const std::vector<std::int32_t>& samples);
} // namespace irgen
