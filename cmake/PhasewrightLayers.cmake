# The framework's lowest layer, compiled once for everything above it.
#
# juce_core and juce_audio_basics hold no code on Linux that depends on which other modules are
# present or on whether they serve a plug-in or a host, so one compiled copy serves the engine,
# the plug-in, the host tool and the tests. Their module targets keep their include folders,
# definitions and link dependencies for the modules above them, but hand their sources to
# `phasewright_juce_base`, so that no other target compiles them again.
#
# The modules above (events, graphics, GUI, audio processors, audio formats) are configured
# differently for the plug-in (plug-in client, no hosting) and for the host tool (hosting of
# VST 3 and VST 2.4), so each of those two libraries compiles its own copy; no executable links
# both.

add_library(phasewright_juce_base STATIC)

foreach(module IN ITEMS juce_core juce_audio_basics)
    get_target_property(module_sources ${module} INTERFACE_SOURCES)
    target_sources(phasewright_juce_base PRIVATE ${module_sources})
    set_property(TARGET ${module} PROPERTY INTERFACE_SOURCES "")
endforeach()

target_link_libraries(phasewright_juce_base
    PUBLIC
        juce::juce_core
        juce::juce_audio_basics
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

# The framework's settings, the same in every layer that compiles a module.
target_compile_definitions(phasewright_juce_base
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_MODAL_LOOPS_PERMITTED=1)

target_include_directories(phasewright_juce_base PUBLIC "${PROJECT_SOURCE_DIR}")

# Debian's JUCE builds its FLAC, Ogg Vorbis, PNG and JPEG support against the system libraries
# instead of bundling their sources; the layers that compile juce_graphics and juce_audio_formats
# link them.
pkg_check_modules(JUCE_SYSTEM_CODECS REQUIRED IMPORTED_TARGET
    flac vorbisenc vorbisfile vorbis ogg libpng libjpeg)

# phasewright_add_usage_target(<name> <library>)
# An interface target that links <library> and carries the include folders, definitions and
# options it was compiled with, those of the framework modules it links privately included.
# Linking the modules themselves would compile their sources into every user again.
function(phasewright_add_usage_target name library)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${library})
    target_include_directories(${name} INTERFACE
        $<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${name} INTERFACE
        $<TARGET_PROPERTY:${library},COMPILE_DEFINITIONS>)
    target_compile_options(${name} INTERFACE
        $<TARGET_PROPERTY:${library},COMPILE_OPTIONS>)
endfunction()
