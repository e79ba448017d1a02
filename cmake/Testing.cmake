# SPDX-License-Identifier: GPL-3.0-or-later
# pd_test_program(NAME): records a test program, so that tests/ can name them all.
function(pd_test_program name)
  set_property(GLOBAL APPEND PROPERTY PD_TEST_PROGRAMS ${name})
endfunction()

# pd_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2): one GoogleTest binary under CTest. The
# programs its tests start are found in the build folder (testsupport::builtProgram), not
# named in compile definitions, so that compiled tests do not hold the clone's folder and the
# compiler cache serves every clone.
function(pd_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} testsupport GTest::gtest GTest::gtest_main)
  pd_warnings(${name})
  pd_test_program(${name})
  # Each test carries its program's name as a label, so a run can pick whole programs.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "PLAYERDESK_SOURCE_DIR=${PROJECT_SOURCE_DIR}" LABELS ${name})
endfunction()

# Qt's test library defines its build and source folders for QFINDTESTDATA and QTEST_MAIN,
# which these tests do not use. They are undefined again, so the compiled tests do not hold
# the clone's folder, and the compiler cache leaves the two definitions out of its key
# (scripts/compiler-cache.sh).
function(pd_without_qt_test_folders target)
  target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
endfunction()
