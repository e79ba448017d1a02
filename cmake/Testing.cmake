# pd_test_program(NAME): records a test program, so that tests/ can name them all.
function(pd_test_program name)
  set_property(GLOBAL APPEND PROPERTY PD_TEST_PROGRAMS ${name})
endfunction()

# pd_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2): one GoogleTest binary under CTest.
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
