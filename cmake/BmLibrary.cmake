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
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
  target_compile_definitions(${name} PRIVATE
    BM_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    BM_FIXTURES="${CMAKE_SOURCE_DIR}/../shared/fixtures"
    BM_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "TZ=UTC")
endfunction()

function(bm_test name folder)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  _bm_test(${name} "${_src}" ${ARGN})
endfunction()

function(bm_test_tree name folder)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  _bm_test(${name} "${_src}" ${ARGN})
endfunction()
