# pel_add_test(<name> SOURCES <files...> LIBS <targets...> [RESOURCE_LOCK <lock>] [HEADED_TOO])
# Builds a GoogleTest executable into build/tests and registers each of its tests
# with CTest, labelled with <name> so that `ctest -L` selects executables. Every
# test process runs offscreen on a fresh temporary platform root (see
# testing/TestMain.cpp). Tests that hold the same RESOURCE_LOCK never run at
# the same time (the tests that start the real browser, one at a time).
# HEADED_TOO registers every test a second time, named "<test>/headed", with
# PEL_REAL_BROWSER=headed: the real browser then shows windows on a display of
# the test's own (see platform/browser/chromium/tests/RealBrowser.h).
set(PEL_TEST_DIR ${CMAKE_BINARY_DIR}/tests)

function(pel_add_test name)
    cmake_parse_arguments(ARG "HEADED_TOO" "RESOURCE_LOCK" "SOURCES;LIBS" ${ARGN})
    set(lock)
    if(ARG_RESOURCE_LOCK)
        set(lock RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} peltest_main GTest::gmock)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PEL_TEST_DIR})
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120 LABELS ${name} ${lock})
    if(ARG_HEADED_TOO)
        gtest_discover_tests(${name}
            DISCOVERY_MODE PRE_TEST
            DISCOVERY_TIMEOUT 60
            TEST_SUFFIX /headed
            PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PEL_REAL_BROWSER=headed" TIMEOUT 120
                LABELS ${name} ${lock})
    endif()
endfunction()
