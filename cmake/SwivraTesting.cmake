# Test suites: every folder below <layer>/tests/ that holds *.cpp files becomes one
# GoogleTest executable named <layer>_<folder>_tests, linked to the layer's library and the
# shared test main. Files directly in <layer>/tests/ form <layer>_tests. A folder named
# realtime is labelled "realtime": its tests wait on the real clock. A folder named e2e is
# labelled "e2e" and each of its tests runs on a virtual X11 desktop of its own
# (testing/with-desktop.sh).

include(GoogleTest)
find_package(GTest REQUIRED)

function(swivra_add_test_suites)
  cmake_parse_arguments(ARG "" "LAYER;DIR" "LIBS;LABELS" ${ARGN})
  if(NOT SWIVRA_BUILD_TESTS OR NOT EXISTS "${ARG_DIR}")
    return()
  endif()
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS "${ARG_DIR}/*")
  set(groups "")
  foreach(child ${children})
    if(IS_DIRECTORY "${child}")
      get_filename_component(group "${child}" NAME)
      if(NOT group STREQUAL "data")
        list(APPEND groups "${group}")
      endif()
    endif()
  endforeach()
  list(APPEND groups ".")
  foreach(group ${groups})
    file(GLOB sources CONFIGURE_DEPENDS "${ARG_DIR}/${group}/*.cpp" "${ARG_DIR}/${group}/*.h")
    if(NOT sources)
      continue()
    endif()
    if(group STREQUAL ".")
      set(target ${ARG_LAYER}_tests)
    else()
      set(target ${ARG_LAYER}_${group}_tests)
    endif()
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} swivra_test_main GTest::gtest GTest::gmock)
    target_compile_definitions(${target} PRIVATE
      SWIVRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      SWIVRA_SHARED_DIR="${SWIVRA_SHARED_DIR}"
      SWIVRA_TEST_DATA_DIR="${ARG_DIR}/data")
    # A folder named "realtime" holds tests that wait on the real clock (network time-outs, the
    # event loop); they carry that label instead of "unit".
    set(labels ${ARG_LABELS})
    if(group STREQUAL "realtime")
      set(labels realtime)
    endif()
    if(group STREQUAL "e2e")
      set(labels e2e)
      set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/testing/with-desktop.sh")
    endif()
    # One variable only: gtest_discover_tests flattens PROPERTIES, so a list given to ENVIRONMENT
    # reaches the tests as its first entry. The leak checker's options come from the test main.
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS "${labels}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()
