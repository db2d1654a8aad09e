# bm_library(name folder deps...): a static library of every .cpp directly in folder.
# bm_library_tree(name folder deps...): the same, taking the .cpp files of its subfolders too
# (the engine's rooms are subfolders of one library).
function(_bm_library name src)
  if(NOT src)
    set(src ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

function(bm_library name folder)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  _bm_library(${name} "${_src}" ${ARGN})
endfunction()

function(bm_library_tree name folder)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  _bm_library(${name} "${_src}" ${ARGN})
endfunction()

# Clean builds (CI's) compile each test program's sources in batches of eight: a batch parses
# GoogleTest and the headers, and instantiates their templates, once for all its files, which
# takes about a third of the time. Off by default, so that a change to one test recompiles one file.
option(BM_UNITY_TESTS "Compile the test programs' sources in batches" OFF)
function(bm_unity_test name)
  if(BM_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # A batch includes its sources, so GCC takes each for a header and warns of every test
    # whose fixture is in its file's unnamed namespace.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# bm_test(name folder deps...): one GoogleTest executable of every .cpp in folder.
# bm_test_tree(name folder deps...): the same, taking the .cpp files of its subfolders too.
function(_bm_test name src)
  if(NOT src)
    return()
  endif()
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # GoogleTest and the standard headers every test uses, parsed once per test program. GCC 12
  # forgets inside a precompiled header that these are system headers and then reports its
  # known false positives on std::string from them: those warnings are off for tests.
  target_precompile_headers(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/TestPrecompiled.h)
  bm_unity_test(${name})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
  target_compile_definitions(${name} PRIVATE
    BM_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    BM_FIXTURES="${CMAKE_SOURCE_DIR}/../shared/fixtures"
    BM_BINARY_DIR="${CMAKE_BINARY_DIR}")
  bm_add_tests(${name})
endfunction()

# bm_add_tests(name [env modifications...]): registers the tests of a GoogleTest program with
# CTest, each test its own CTest test; with BM_TEST_SHARDS=N, the program runs instead as N
# shards of many tests each, which spares the start-up of a process per test (costly under
# the sanitizers).
set(BM_TEST_SHARDS 0 CACHE STRING "Run each test program as this many CTest shards (0: one CTest test per test)")
# The expected values are written for UTC and the neutral locale (en-US formats, code page 1252,
# English system messages): the caller's time zone and locale variables do not reach the tests.
set(_bm_test_locale LANG=set:C.UTF-8 LANGUAGE=unset: LC_ALL=unset: LC_CTYPE=unset: LC_NUMERIC=unset:
    LC_TIME=unset: LC_COLLATE=unset: LC_MONETARY=unset: LC_MESSAGES=unset:)
function(bm_add_tests name)
  set(_env_mod ${_bm_test_locale} ${ARGN})
  if(BM_TEST_SHARDS GREATER 0)
    math(EXPR _last "${BM_TEST_SHARDS} - 1")
    foreach(_i RANGE ${_last})
      add_test(NAME ${name}/${_i} COMMAND ${name})
      set_tests_properties(${name}/${_i} PROPERTIES
        ENVIRONMENT "TZ=UTC;GTEST_TOTAL_SHARDS=${BM_TEST_SHARDS};GTEST_SHARD_INDEX=${_i}"
        ENVIRONMENT_MODIFICATION "${_env_mod}")
    endforeach()
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "TZ=UTC")
    # The discovered tests' properties lose the inner separators of a list value: the list is set
    # on them by a file CTest reads after the discovered tests, which names them in ${name}_TESTS.
    set(_env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
    file(WRITE ${_env_file} "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES\n"
         "    ENVIRONMENT_MODIFICATION [==[${_env_mod}]==])\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_env_file})
  endif()
endfunction()

function(bm_test name folder)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  _bm_test(${name} "${_src}" ${ARGN})
endfunction()

function(bm_test_tree name folder)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  _bm_test(${name} "${_src}" ${ARGN})
endfunction()
