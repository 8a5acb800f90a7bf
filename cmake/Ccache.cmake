# A warm compiler cache outside the build folder makes a fresh clone rebuild in seconds.
# JUCE's core stamps __DATE__/__TIME__, which ccache must be told to tolerate.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(ccache_env
        CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
        CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
        CCACHE_NOHASHDIR=1)
    if(NOT DEFINED ENV{CCACHE_DIR})
        list(APPEND ccache_env CCACHE_DIR=$ENV{HOME}/.cache/zelk-phasewright-ccache)
    endif()
    set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env ${ccache_env} ${CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env ${ccache_env} ${CCACHE_PROGRAM})
endif()
