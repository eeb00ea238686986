# Shared build helpers: our own code builds with warnings as errors, with g++ and with clang.
function(brinvale_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wno-missing-field-initializers -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 reports false -Wrestrict overlaps inside std::string at -O3 (GCC bug 105651).
    target_compile_options(${target} PRIVATE -Wno-restrict)
    if(BRINVALE_SANITIZE)
      # Sanitizer instrumentation makes g++ 12 report uninitialized reads inside std::function and std::regex.
      target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
    endif()
  endif()
endfunction()

# Static builds of the SDL libraries (the browser build's) export only their "-static" targets; the game links the
# plain names.
macro(brinvale_static_sdl_aliases)
  foreach(lib SDL2 SDL2_ttf SDL2_image SDL2_mixer)
    if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
      set_target_properties(${lib}::${lib}-static PROPERTIES IMPORTED_GLOBAL TRUE)
      add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
    endif()
  endforeach()
endmacro()

# brinvale_module(name [DEPENDS other...]): a static library from the sources of folder <name>.
function(brinvale_module name)
  cmake_parse_arguments(M "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  set(deps engine_core)
  foreach(d IN LISTS M_DEPENDS)
    list(APPEND deps brinvale_${d})
  endforeach()
  brinvale_include_roots(roots ${deps})
  set_property(GLOBAL PROPERTY BRINVALE_ROOTS_${name} ${name} ${roots})
  brinvale_include_rule(${name} LINKS ${deps})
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
  brinvale_include_rule(tests/${folder} ROOTS tests/testkit LINKS ${T_LIBS} engine_core)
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

# Include rules: the folders whose headers the code of a folder may include, from what it links. A game module
# may include its own headers, the engine's (not engine/sdl) and those of its dependencies and theirs. The
# IncludeDependencies test checks every #include "..." of the tree against them.
function(brinvale_include_roots out)
  set(roots)
  foreach(lib IN LISTS ARGN)
    if(lib STREQUAL "engine_core")
      list(APPEND roots engine)
    elseif(lib STREQUAL "engine_sdl")
      list(APPEND roots engine engine/sdl)
    elseif(lib MATCHES "^brinvale_(.+)$")
      get_property(module_roots GLOBAL PROPERTY BRINVALE_ROOTS_${CMAKE_MATCH_1})
      list(APPEND roots ${module_roots})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES roots)
  set(${out} ${roots} PARENT_SCOPE)
endfunction()

# brinvale_include_rule(folder [ROOTS folder...] [LINKS target...]): what the code in `folder` may include.
function(brinvale_include_rule folder)
  cmake_parse_arguments(R "" "" "ROOTS;LINKS" ${ARGN})
  brinvale_include_roots(linked ${R_LINKS})
  set(allowed ${folder} ${R_ROOTS} ${linked})
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL APPEND PROPERTY BRINVALE_RULE_FOLDERS ${folder})
  string(MAKE_C_IDENTIFIER "${folder}" id)
  set_property(GLOBAL PROPERTY BRINVALE_RULE_${id} ${allowed})
endfunction()

# Writes the rules and adds the test that checks them; called once every folder has its rule.
function(brinvale_include_check)
  get_property(folders GLOBAL PROPERTY BRINVALE_RULE_FOLDERS)
  set(text "set(RULE_FOLDERS \"${folders}\")\n")
  foreach(folder IN LISTS folders)
    string(MAKE_C_IDENTIFIER "${folder}" id)
    get_property(allowed GLOBAL PROPERTY BRINVALE_RULE_${id})
    string(APPEND text "set(RULE_${id} \"${allowed}\")\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/include-rules.cmake "${text}")
  add_test(NAME IncludeDependencies
           COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DRULES=${CMAKE_BINARY_DIR}/include-rules.cmake
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake)
endfunction()
