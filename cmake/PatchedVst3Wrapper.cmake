# The VST 3 plug-in is built with JUCE's VST 3 wrapper patched by cmake/juce-7.0.5-vst3-wrapper.patch.
#
# The wrapper is compiled into our deliverable, and as JUCE 7.0.5 ships it, a damaged project or a
# faulty host makes it read or write outside its buffers (the patch says where). At configure
# time the wrapper's folder and its translation unit are copied into the build folder and
# patched there; the VST 3 wrapper target then compiles that copy instead of the installed one.
# Nothing of the framework is kept in the repository.

function(phasewright_use_patched_vst3_wrapper)
    get_target_property(modules_path juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set(module "${modules_path}/juce_audio_plugin_client")
    set(wrapper_unit "${module}/juce_audio_plugin_client_VST3.cpp")
    set(patch_file "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/juce-7.0.5-vst3-wrapper.patch")
    set(patched_root "${CMAKE_BINARY_DIR}/juce-patched")
    set(patched_module "${patched_root}/juce_audio_plugin_client")

    if(NOT JUCE_VERSION VERSION_EQUAL 7.0.5)
        message(FATAL_ERROR "${patch_file} is made for JUCE 7.0.5, not ${JUCE_VERSION}")
    endif()

    find_program(PATCH_EXECUTABLE patch REQUIRED)

    # The wrapper includes its module's utility headers by relative path, so they come along.
    file(REMOVE_RECURSE "${patched_module}")
    file(COPY "${module}/VST3" "${module}/utility" "${wrapper_unit}"
         DESTINATION "${patched_module}")
    execute_process(
        COMMAND "${PATCH_EXECUTABLE}" --batch --forward --silent -p1 -i "${patch_file}"
        WORKING_DIRECTORY "${patched_root}"
        RESULT_VARIABLE patch_result
        OUTPUT_VARIABLE patch_output
        ERROR_VARIABLE patch_output)

    if(NOT patch_result EQUAL 0)
        message(FATAL_ERROR "Could not apply ${patch_file}:\n${patch_output}")
    endif()

    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        "${patch_file}" "${module}/VST3/juce_VST3_Wrapper.cpp")

    get_target_property(wrapper_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    list(FIND wrapper_sources "${wrapper_unit}" index)

    if(index EQUAL -1)
        message(FATAL_ERROR "JUCE's VST 3 wrapper target does not compile ${wrapper_unit}")
    endif()

    list(REMOVE_AT wrapper_sources ${index})
    list(APPEND wrapper_sources "${patched_module}/juce_audio_plugin_client_VST3.cpp")
    set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES
        "${wrapper_sources}")
endfunction()
