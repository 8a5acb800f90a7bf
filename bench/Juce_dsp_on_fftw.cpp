// JUCE's DSP module once more, for this benchmark alone, with its FFT on FFTW. The library the
// plug-in ships compiles the module with JUCE's own fallback FFT (the plug-in does not use it);
// the FFT engine is a compile-time option of the module, so the benchmark compiles its own copy,
// which the linker takes instead of the library's.
#define JUCE_DSP_USE_STATIC_FFTW 1

#include <juce_dsp/juce_dsp.cpp>
