// phasewright-ir-generator: designs the 24 embedded phase-correction impulse responses and writes
// them as WAV files.
//
//   phasewright-ir-generator <output folder>

#include "tools/ir-generator/ResponseGenerator.h"

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <stdexcept>

namespace
{
void writeFile (const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    // Binary mode writes the bytes unchanged, and trunc replaces any file already at this path.
    std::ofstream file (path, std::ios::binary | std::ios::trunc);
    file.write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());
    // A failed open also makes the write fail, so this single check on the stream's state covers
    // both failures.
    if (! file)
        throw std::runtime_error ("cannot write " + path.string());
}

void describe (const std::string& name, const irgen::GeneratedResponse& response)
{
    std::cout << std::left << std::setw (40) << name << std::fixed << std::setprecision (1);
    for (const double from : response.fullCorrectionFromHz)
    {
        // The wholeBand value is matched by exact equality and printed as "whole" instead of a
        // frequency.
        if (from == irgen::CorrectionDesigner::wholeBand)
            std::cout << " whole";
        else
            std::cout << " " << from << "Hz";
    }
    // setprecision persists on the stream, so frequencies print with one decimal and the ripple
    // with three.
    std::cout << std::setprecision (3) << "  ripple " << response.magnitudeRippleDb << " dB\n";
}
} // namespace

int main (int argc, char** argv)
{
    // Exit codes: 2 for wrong usage, 1 for any failure thrown while generating or writing, 0 on
    // success.
    if (argc != 2)
    {
        std::cerr << "usage: phasewright-ir-generator <output folder>\n";
        return 2;
    }

    try
    {
        const std::filesystem::path folder (argv[1]);
        std::filesystem::create_directories (folder);

        irgen::ResponseGenerator generator;
        // Each design is generated, written, then printed. A throw stops the loop, and files
        // already written stay in the folder.
        for (const auto& design : irgen::responseDesigns())
        {
            const auto response = generator.generate (design);
            const auto name = irgen::fileName (design);
            writeFile (folder / name, irgen::encodeWav (response.samples));
            describe (name, response);
        }
    }
    catch (const std::exception& e)
    {
        std::cerr << "phasewright-ir-generator: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
