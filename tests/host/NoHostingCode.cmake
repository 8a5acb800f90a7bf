# cmake -DVST3_FILE=<file> -DVST_FILE=<file> -P NoHostingCode.cmake
# Fails when a shipped plug-in binary carries the framework's plug-in hosting code: the names of
# its hosting classes, which their type information keeps even where no symbol is exported.
set(hosting_classes VST3PluginFormat VST3PluginInstance VSTPluginFormat VSTPluginInstance)
list(JOIN hosting_classes "|" pattern)
list(JOIN hosting_classes ", " names)

if(NOT VST3_FILE OR NOT VST_FILE)
    message(FATAL_ERROR "Give both plug-in files (VST3_FILE, VST_FILE)")
endif()

set(failed FALSE)
foreach(plugin_file IN ITEMS "${VST3_FILE}" "${VST_FILE}")
    if(NOT EXISTS "${plugin_file}")
        message(SEND_ERROR "${plugin_file} does not exist")
        set(failed TRUE)
        continue()
    endif()
    file(STRINGS "${plugin_file}" found REGEX "${pattern}")
    if(found)
        list(LENGTH found count)
        list(GET found 0 first)
        message(SEND_ERROR "${plugin_file} carries hosting code: ${count} strings name "
                           "${names}, e.g. \"${first}\"")
        set(failed TRUE)
    else()
        message(STATUS "${plugin_file}: no hosting code")
    endif()
endforeach()

if(failed)
    message(FATAL_ERROR "The shipped plug-ins must not carry plug-in hosting code")
endif()
