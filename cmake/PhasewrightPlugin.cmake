# The plug-in and the library that holds its processor, editor and utilities.
#
# juce_add_plugin makes the static library `Phasewright` (JUCE's shared-code target) and the two
# deliverables that link it. It compiles the framework modules above the base layer the way a
# plug-in needs them, without any plug-in hosting, and links the engine and the embedded
# resources. The tests, tools and benchmarks above the engine link the very same library through
# `phasewright::plugin`, so what they exercise is what ships.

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

target_link_libraries(Phasewright
    PRIVATE
        juce::juce_audio_processors
        juce::juce_audio_formats
        juce::juce_gui_extra
    PUBLIC
        phasewright_engine
        phasewright_embedded_resources
        PkgConfig::JUCE_SYSTEM_CODECS)

# FST asks through #warning, in every file that includes it, for the origin of a few of its
# guesses to be documented; that is a note to FST's authors, not to us. Of the plug-in, only the
# VST 2.4 wrapper includes it.
target_compile_options(Phasewright_VST PRIVATE -Wno-cpp)

# The library for the tests, tools and benchmarks that build on the processor or the editor.
phasewright_add_usage_target(phasewright_plugin Phasewright)
add_library(phasewright::plugin ALIAS phasewright_plugin)
