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
