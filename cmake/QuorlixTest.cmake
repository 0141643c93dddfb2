# quorlix_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [OFFSCREEN | SCREEN size]
#                  [LABELS l ...] [TIMEOUT s] [ENV VAR=value ...])
# One Qt Test executable per class or form, registered with ctest.
# SCREEN runs it offscreen on one of the screens in tests/support/screens
# ("1024x768", "1366x768-120dpi", "1280x1024", "1280x1024-xft120dpi": 120 DPI
# over a base of 96, as a desktop's Xft.dpi gives it).

set(QUORLIX_TEST_SCREENS ${CMAKE_SOURCE_DIR}/tests/support/screens)

# The QT_QPA_PLATFORM setting of an offscreen screen of tests/support/screens.
function(quorlix_offscreen_platform out screen)
  set(file ${QUORLIX_TEST_SCREENS}/${screen}.json)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "no offscreen screen ${screen} in ${QUORLIX_TEST_SCREENS}")
  endif()
  set(${out} "QT_QPA_PLATFORM=offscreen:configfile=${file}" PARENT_SCOPE)
endfunction()

function(quorlix_add_test)
  cmake_parse_arguments(T "OFFSCREEN" "NAME;TIMEOUT;SCREEN" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(env "QTEST_FUNCTION_TIMEOUT=${T_TIMEOUT}000" ${T_ENV})
  if(T_SCREEN)
    quorlix_offscreen_platform(platform ${T_SCREEN})
    list(APPEND env "${platform}")
  elseif(T_OFFSCREEN)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
