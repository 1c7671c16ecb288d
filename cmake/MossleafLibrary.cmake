# mossleaf_add_library(<target> CORE|UI [LINKS ...]): the static library of the calling folder,
# built from its own headers and sources, joining the umbrella of its kind where the project has one.
function(mossleaf_add_library target)
    cmake_parse_arguments(ARG "CORE;UI" "" "LINKS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    # A program's entry stays out of the library its folder builds.
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
    if(ARG_UI AND TARGET mossleaf_ui)
        target_link_libraries(mossleaf_ui INTERFACE ${target})
    elseif(TARGET mossleaf_core)
        target_link_libraries(mossleaf_core INTERFACE ${target})
    endif()
endfunction()
