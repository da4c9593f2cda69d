# folivar_add_test(NAME <name> SOURCES <files…> LIBS <libs…> LABELS <labels…> [MODES])
#
# Builds one GoogleTest executable and registers it with CTest. With MODES the
# executable holds tests parameterised over both database engines: it is
# registered twice, the file-mode half labelled "db" and the server-mode half
# labelled "pg", so the PostgreSQL tests can be run (and fail) on their own.
function(folivar_add_test)
  cmake_parse_arguments(T "MODES" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} folivar_testsupport GTest::gtest GTest::gmock)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(env "QT_QPA_PLATFORM=offscreen;FOLIVAR_SOURCE_DIR=${FOLIVAR_SOURCE_DIR}")
  if(T_MODES)
    add_test(NAME ${T_NAME}_sqlite COMMAND ${T_NAME} --gtest_filter=-*Postgres*)
    set_tests_properties(${T_NAME}_sqlite PROPERTIES LABELS "db;${T_LABELS}" ENVIRONMENT "${env}")
    add_test(NAME ${T_NAME}_pg COMMAND ${T_NAME} --gtest_filter=*Postgres*)
    set_tests_properties(${T_NAME}_pg PROPERTIES LABELS "pg;${T_LABELS}" ENVIRONMENT "${env}")
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${env}")
  endif()
endfunction()

# folivar_add_display_test(NAME <name> SOURCES <files…> LIBS <libs…> [NEEDS <programs…>])
#
# A test of windows on a real X display: the executable runs on an Xvfb of
# its own at 1280x800 (xvfb-run), with the xcb platform. It is registered only
# where xvfb-run and the programs it NEEDS (a window manager) are installed.
function(folivar_add_display_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;NEEDS" ${ARGN})
  find_program(XVFB_RUN xvfb-run)
  if(NOT XVFB_RUN)
    return()
  endif()
  foreach(program ${T_NEEDS})
    find_program(FOLIVAR_NEEDS_${program} ${program})
    if(NOT FOLIVAR_NEEDS_${program})
      return()
    endif()
  endforeach()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} folivar_testsupport GTest::gtest)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${T_NAME} COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24" $<TARGET_FILE:${T_NAME}>)
  set_tests_properties(${T_NAME} PROPERTIES LABELS gui ENVIRONMENT "QT_QPA_PLATFORM=xcb")
endfunction()
