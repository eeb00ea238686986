# Shared build helpers: our own code builds with warnings as errors.
function(brinvale_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wno-missing-field-initializers -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 reports false -Wrestrict overlaps inside std::string at -O3 (GCC bug 105651).
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(BRINVALE_SANITIZE)
    # Sanitizer instrumentation makes g++ 12 report uninitialized reads inside std::function and std::regex.
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
endfunction()

# brinvale_module(name [DEPENDS other...]): a static library from the sources of folder <name>.
function(brinvale_module name)
  cmake_parse_arguments(M "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  set(deps engine_core)
  foreach(d IN LISTS M_DEPENDS)
    list(APPEND deps brinvale_${d})
  endforeach()
  if(NOT sources)
    # A folder without sources yet still gives a real library, so dependents and link options work.
    set(sources ${CMAKE_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${sources} "// ${name} has no sources yet\n")
  endif()
  add_library(brinvale_${name} STATIC ${sources})
  target_include_directories(brinvale_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(brinvale_${name} PUBLIC ${deps})
  brinvale_warnings(brinvale_${name})
endfunction()

# brinvale_test(folder [LIBS ...] [TOOLS programs the tests run...]): one test program per source folder under tests/.
function(brinvale_test folder)
  cmake_parse_arguments(T "" "" "LIBS;TOOLS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" tname "${folder}")
  add_executable(test_${tname} ${sources})
  target_link_libraries(test_${tname} PRIVATE ${T_LIBS} brinvale_testkit GTest::gtest GTest::gmock GTest::gtest_main)
  brinvale_warnings(test_${tname})
  # Tests that run programs need them built first.
  foreach(tool IN LISTS T_TOOLS)
    add_dependencies(test_${tname} ${tool})
  endforeach()
  gtest_discover_tests(test_${tname} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endfunction()
