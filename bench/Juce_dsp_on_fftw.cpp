// JUCE's DSP module for this benchmark alone, with its FFT on FFTW. The plug-in does not use the
// module, so its library does not compile it; the FFT engine is a compile-time option of the
// module, chosen here.
#define JUCE_DSP_USE_STATIC_FFTW 1

// The framework headers below the module come first, compiled as everywhere else: a function of
// theirs compiled here for AVX2 could be the copy the linker keeps for our own code as well.
#include <juce_audio_formats/juce_audio_formats.h>

// Where bench/CMakeLists.txt found that this machine runs AVX2 and FMA, the module's own code
// is compiled for them, as our FFT layer's kernels run there.
#if PHASEWRIGHT_BENCH_JUCE_DSP_AVX2_FMA
    #pragma GCC target("avx2,fma")
#endif

#include <juce_dsp/juce_dsp.cpp>
