# spellwalk_test_dirs(ROOT LIBS...): one GoogleTest executable per folder under ROOT that holds
# *_test.cpp files, named after the folder (tests/engine/core -> test_engine_core).
function(spellwalk_test_dirs root)
  file(GLOB_RECURSE test_files CONFIGURE_DEPENDS ${root}/*_test.cpp)
  set(dirs "")
  foreach(f ${test_files})
    get_filename_component(d ${f} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d ${dirs})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${d})
    string(REPLACE "/" "_" name ${rel})
    string(REGEX REPLACE "^tests_" "test_" name ${name})
    file(GLOB srcs CONFIGURE_DEPENDS ${d}/*.cpp)
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
    target_include_directories(${name} PRIVATE ${SPELLWALK_INCLUDE_ROOTS}/tests)
    target_compile_definitions(${name} PRIVATE
      SPELLWALK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      SPELLWALK_BINARY_DIR="${CMAKE_BINARY_DIR}")
    # SPELLWALK_TEST_FILTER_<name> leaves out tests that another CTest entry runs (under Xvfb).
    set(filter "")
    if(DEFINED SPELLWALK_TEST_FILTER_${name})
      set(filter TEST_FILTER ${SPELLWALK_TEST_FILTER_${name}})
    endif()
    # NO_PRETTY_VALUES: a parameterised test is named by its own name, not its value's bytes.
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES ${filter}
      PROPERTIES ENVIRONMENT "SPELLWALK_ASSETS=${CMAKE_SOURCE_DIR}/assets")
  endforeach()
endfunction()
