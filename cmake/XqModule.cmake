# Helpers shared by every module's CMakeLists.txt.

# Warnings are errors in debug builds (and wherever XQ_WERROR is set, as the
# test script does for its release build), so none slips into the tree.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(xq_werror_default ON)
else()
  set(xq_werror_default OFF)
endif()
option(XQ_WERROR "Treat compiler warnings in our code as errors" ${xq_werror_default})
set(XQ_WARNINGS -Wall -Wextra)
# g++ 12 in optimised builds reports a false overlap in std::string's
# concatenation ("x" + std::to_string(n)): its -Wrestrict is wrong there, so
# it is off outside debug builds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13
   AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  list(APPEND XQ_WARNINGS -Wno-restrict)
endif()
if(XQ_WERROR)
  list(APPEND XQ_WARNINGS -Werror)
endif()

# xq_library(NAME DIR <dir> [DEPS <targets>...])
# A static library from every .cpp below DIR (relative to the calling list),
# with src/ on the include path so code includes "runtime/core/Log.h".
function(xq_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR .)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${XQ_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# xq_tests(NAME DIR <dir under tests/> [DEPS <targets>...])
# One GoogleTest executable from every .cpp in tests/<dir>, registered with CTest.
function(xq_tests name)
  if(NOT XQ_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${ARG_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${XQ_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE XQ_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "XQ_SOURCE_DIR=${PROJECT_SOURCE_DIR};XQ_DATA_DIR=${CMAKE_BINARY_DIR}/test-data/${name};SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy"
    TIMEOUT 900)
endfunction()

# xq_bench(NAME SOURCES <files>... [DEPS <targets>...])
# A Google Benchmark executable; only in builds with XQ_BUILD_BENCH.
function(xq_bench name)
  if(NOT XQ_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench)
  target_compile_options(${name} PRIVATE ${XQ_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE XQ_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# Adds every module folder that holds a CMakeLists.txt: src/<layer>/ or
# src/<layer>/<module>/, tools/<tool>/ and tests/support/. A folder with its
# own list owns everything below it.
function(xq_add_module_dirs)
  file(GLOB lists CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/*/CMakeLists.txt
    ${PROJECT_SOURCE_DIR}/src/*/*/CMakeLists.txt
    ${PROJECT_SOURCE_DIR}/tools/*/CMakeLists.txt
    ${PROJECT_SOURCE_DIR}/tests/support/CMakeLists.txt)
  set(added "")
  list(SORT lists)
  foreach(l ${lists})
    get_filename_component(dir ${l} DIRECTORY)
    set(skip FALSE)
    foreach(a ${added})
      string(FIND "${dir}" "${a}/" pos)
      if(pos EQUAL 0)
        set(skip TRUE)
      endif()
    endforeach()
    if(NOT skip)
      add_subdirectory(${dir})
      list(APPEND added ${dir})
    endif()
  endforeach()
endfunction()
