// JUCE's DSP module for this benchmark alone, with its FFT on FFTW. The plug-in does not use the
// module, so its library does not compile it; the FFT engine is a compile-time option of the
// module, chosen here.
#define JUCE_DSP_USE_STATIC_FFTW 1

#include <juce_dsp/juce_dsp.cpp>
