# The plug-in and the one static library that holds the system's own code.
#
# juce_add_plugin makes the static library `Phasewright` (JUCE's shared-code target) and the two
# deliverables that link it. The JUCE modules are compiled once, into that library; the tests,
# tools and benchmarks link the very same library through `phasewright::core`, so what they
# exercise is what ships.

juce_set_vst2_sdk_path("${CMAKE_CURRENT_SOURCE_DIR}/cmake/vst2-sdk")

juce_add_plugin(Phasewright
    PRODUCT_NAME "Zelk Phasewright"
    COMPANY_NAME "Zelk Audio GmbH"
    COMPANY_WEBSITE "https://www.zelkaudio.com"
    COMPANY_EMAIL ""
    PLUGIN_MANUFACTURER_CODE ZELK
    PLUGIN_CODE PHWR
    VERSION 1.0.73
    FORMATS VST3 VST
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE
    VST3_CATEGORIES Fx
    VST2_CATEGORY kPlugCategEffect
    DESCRIPTION "Phase correction for studio loudspeakers")

# JUCE's VST 3 wrapper with the bounds checks it lacks for damaged projects and faulty hosts.
include(PatchedVst3Wrapper)
phasewright_use_patched_vst3_wrapper()

# Hosts look for the VST 2.4 plug-in under its product name, without the "lib" prefix.
set_target_properties(Phasewright_VST PROPERTIES PREFIX "")

# VST 2.4 hosts, and the projects they saved, know this plug-in's version as the number 173
# (1.0.73 written as 1 * 100 + 0 * 10 + 73), both as the effect's version and as the vendor
# version. JUCE 7 would report the hex version code 0x10049 instead, so the VST 2.4 wrapper,
# and only it, is compiled with the number it must report.
set(vst2_version_number 173)
target_compile_options(Phasewright_VST PRIVATE
    -UJucePlugin_VersionCode
    -DJucePlugin_VersionCode=${vst2_version_number}
    -DJUCE_VST_RETURN_HEX_VERSION_NUMBER_DIRECTLY=1)

target_compile_definitions(Phasewright
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        # The host tool and the host tests load the built deliverables through JUCE's own
        # hosting code, compiled into the same library.
        JUCE_PLUGINHOST_VST=1
        JUCE_PLUGINHOST_VST3=1)

# FFTW's threads library provides the process-wide thread-safe planner mode.
find_library(FFTW3F_THREADS_LIBRARY fftw3f_threads REQUIRED)

target_link_libraries(Phasewright
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_dsp
    PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags
        ${FFTW3F_THREADS_LIBRARY}
        PkgConfig::FFTW3F
        PkgConfig::SOXR
        Boost::serialization)

# Debian's JUCE builds its FLAC, Ogg Vorbis, PNG and JPEG support against the system libraries
# instead of bundling their sources, so they are linked here.
pkg_check_modules(JUCE_SYSTEM_CODECS REQUIRED IMPORTED_TARGET
    flac vorbisenc vorbisfile vorbis ogg libpng libjpeg)
target_link_libraries(Phasewright PUBLIC PkgConfig::JUCE_SYSTEM_CODECS)

target_include_directories(Phasewright PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")

# FST asks through #warning, in every file that includes it, for the origin of a few of its
# guesses to be documented; that is a note to FST's authors, not to us.
target_compile_options(Phasewright PUBLIC -Wno-cpp)

# Usage requirements of the library for its other front ends (tests, tools, benchmarks): the
# JUCE module headers and definitions without the module sources, which are already compiled
# into `Phasewright`.
add_library(phasewright_core INTERFACE)
add_library(phasewright::core ALIAS phasewright_core)
target_link_libraries(phasewright_core INTERFACE Phasewright)
target_include_directories(phasewright_core INTERFACE
    $<TARGET_PROPERTY:Phasewright,INCLUDE_DIRECTORIES>)
target_compile_definitions(phasewright_core INTERFACE
    $<TARGET_PROPERTY:Phasewright,COMPILE_DEFINITIONS>)
target_compile_options(phasewright_core INTERFACE
    $<TARGET_PROPERTY:Phasewright,COMPILE_OPTIONS>)
