# Files of the package that are generated at build time (the help file, the
# sample colour scheme, the click sound) are written by the project's own
# window-free code. In the cross build that code must run on the build
# machine, so a nested native build of this same tree makes the generators
# (configured with ORVELA_HOST_TOOLS_ONLY); the native builds use their own
# targets directly.
#
# A generator is an executable target defined under tools/ when
# ORVELA_WIN32 is off. Add its name to ORVELA_HOST_TOOLS below, then use
# orvela_generate() wherever its output is wanted.

set(ORVELA_HOST_TOOLS orvela-helpc make_scheme make_click)

if(ORVELA_WIN32 AND ORVELA_HOST_TOOLS AND NOT ORVELA_HOST_TOOLS_ONLY)
    include(ExternalProject)
    set(ORVELA_HOST_TOOL_DIR ${CMAKE_BINARY_DIR}/host-tools/bin)
    set(host_tool_files)
    foreach(tool ${ORVELA_HOST_TOOLS})
        list(APPEND host_tool_files ${ORVELA_HOST_TOOL_DIR}/${tool})
    endforeach()
    # BUILD_ALWAYS: the nested build decides itself what is out of date, so
    # a changed generator source is picked up like any other source.
    ExternalProject_Add(orvela_host_tools
        SOURCE_DIR ${CMAKE_SOURCE_DIR}
        BINARY_DIR ${CMAKE_BINARY_DIR}/host-tools
        CMAKE_ARGS -DORVELA_HOST_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release
        BUILD_ALWAYS ON
        INSTALL_COMMAND ""
        BUILD_BYPRODUCTS ${host_tool_files})
endif()

# orvela_generate(OUTPUT file TOOL generator [ARGS arg...] [DEPENDS file...])
# Runs the generator to make the output; reruns when the generator or one of
# the named inputs changes.
function(orvela_generate)
    # The nested build only makes the generators.
    if(ORVELA_HOST_TOOLS_ONLY)
        return()
    endif()
    cmake_parse_arguments(GEN "" "OUTPUT;TOOL" "ARGS;DEPENDS" ${ARGN})
    if(ORVELA_WIN32)
        if(NOT GEN_TOOL IN_LIST ORVELA_HOST_TOOLS)
            message(FATAL_ERROR "${GEN_TOOL} is not listed in ORVELA_HOST_TOOLS (cmake/host_tools.cmake)")
        endif()
        set(command ${ORVELA_HOST_TOOL_DIR}/${GEN_TOOL})
        set(tool_depends orvela_host_tools ${command})
    else()
        set(command $<TARGET_FILE:${GEN_TOOL}>)
        set(tool_depends ${GEN_TOOL})
    endif()
    add_custom_command(OUTPUT ${GEN_OUTPUT}
        COMMAND ${command} ${GEN_ARGS}
        DEPENDS ${tool_depends} ${GEN_DEPENDS}
        COMMENT "Generating ${GEN_OUTPUT}"
        VERBATIM)
endfunction()
