# levora_gtest(NAME name SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s])
# One GoogleTest executable registered as one ctest test.
function(levora_gtest)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  levora_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_color=no)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}")
endfunction()

# levora_python_tests(PREFIX p LABEL l TIMEOUT s ENVIRONMENT ...)
# Registers every test_*.py beside the calling CMakeLists.txt as one ctest test.
function(levora_python_tests)
  cmake_parse_arguments(T "SERIAL" "PREFIX;LABEL;TIMEOUT" "ENVIRONMENT" ${ARGN})
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  file(GLOB _scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.py)
  foreach(script ${_scripts})
    get_filename_component(_name ${script} NAME_WE)
    add_test(NAME ${T_PREFIX}_${_name}
      COMMAND ${Python3_EXECUTABLE} -m unittest -v ${_name}
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(${T_PREFIX}_${_name} PROPERTIES
      TIMEOUT ${T_TIMEOUT} LABELS ${T_LABEL} RUN_SERIAL ${T_SERIAL}
      ENVIRONMENT "${T_ENVIRONMENT}")
  endforeach()
endfunction()
