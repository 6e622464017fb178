# orv_add_library(NAME DIR LIBS...): a static library of every .cpp in DIR (new files need no edit here).
function(orv_add_library name dir)
    file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(NOT _sources)
        set(_sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
    endif()
    file(GLOB _headers CONFIGURE_DEPENDS ${dir}/*.h)
    add_library(${name} STATIC ${_sources} ${_headers})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# orv_add_tests(NAME DIR LIBS...): every *Test.cpp in DIR becomes one test program NAME_tests (label
# "unit:NAME_tests", Qt offscreen); every *X11Test.cpp one program NAME_x11_tests (label "x11:NAME_x11_tests", Qt on
# the X display; needs the test display). One label each: the test discovery passes properties without list quoting.
# `ctest -L unit` and `ctest -L x11` select by kind, `ctest -L NAME_tests` one program. The test main chooses the Qt
# platform from the program's name.
function(orv_add_tests name dir)
    file(GLOB _all CONFIGURE_DEPENDS ${dir}/*Test.cpp)
    file(GLOB _x11 CONFIGURE_DEPENDS ${dir}/*X11Test.cpp)
    set(_unit ${_all})
    if(_x11)
        list(REMOVE_ITEM _unit ${_x11})
    endif()
    if(_unit)
        add_executable(${name}_tests ${_unit})
        target_link_libraries(${name}_tests PRIVATE orv_testmain ${ARGN})
        gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
            PROPERTIES LABELS unit:${name}_tests)
    endif()
    if(_x11)
        add_executable(${name}_x11_tests ${_x11})
        target_link_libraries(${name}_x11_tests PRIVATE orv_testmain ${ARGN})
        gtest_discover_tests(${name}_x11_tests DISCOVERY_MODE PRE_TEST
            PROPERTIES LABELS x11:${name}_x11_tests RUN_SERIAL TRUE SKIP_RETURN_CODE 77)
    endif()
endfunction()

# orv_collect_links(TARGET OUT): every library TARGET links, directly or through the libraries it links (targets by
# name, in no particular order).
function(orv_collect_links target out)
    set(_seen)
    set(_todo ${target})
    while(_todo)
        list(POP_FRONT _todo _t)
        if(NOT TARGET ${_t})
            continue()
        endif()
        get_target_property(_libs ${_t} INTERFACE_LINK_LIBRARIES)
        get_target_property(_type ${_t} TYPE)
        if(NOT _type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(_own ${_t} LINK_LIBRARIES)
            if(_own)
                list(APPEND _libs ${_own})
            endif()
        endif()
        foreach(_lib IN LISTS _libs)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _lib "${_lib}")
            if(_lib MATCHES "^\\$<" OR _lib STREQUAL "_libs-NOTFOUND" OR _lib IN_LIST _seen)
                continue()
            endif()
            list(APPEND _seen ${_lib})
            list(APPEND _todo ${_lib})
        endforeach()
    endwhile()
    set(${out} ${_seen} PARENT_SCOPE)
endfunction()

# orv_forbid_links(TARGET FORBIDDEN...): the configuration fails when TARGET links any of FORBIDDEN, directly or
# through the libraries it links.
function(orv_forbid_links target)
    orv_collect_links(${target} _links)
    foreach(_lib IN LISTS ARGN)
        if(_lib IN_LIST _links)
            message(FATAL_ERROR "${target} must not link ${_lib} (it links: ${_links})")
        endif()
    endforeach()
endfunction()
