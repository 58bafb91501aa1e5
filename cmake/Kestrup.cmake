# Shared build helpers.

function(kestrup_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wold-style-cast -Wconversion -Wnon-virtual-dtor)
  if(KESTRUP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The program's own code (libraries, the executable, the sender programs) never
# converts between C strings and QString, QByteArray or QUrl implicitly, so
# every such conversion names its encoding. Private, so that the tests, which
# compare against many literals, keep the conversions.
function(kestrup_production target)
  kestrup_warnings(${target})
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING)
endfunction()

# The sanitizer builds. Both instrument every target of the tree, so they are
# set for the whole directory before any target is made.
macro(kestrup_sanitizers)
  if(KESTRUP_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      message(FATAL_ERROR "KESTRUP_FUZZ needs clang++ (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    # Undefined behaviour stops the run like a crash, so libFuzzer keeps the input.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined)
  elseif(KESTRUP_SANITIZE STREQUAL "address")
    # GCC leaves float-to-integer overflow out of "undefined"; clang's fuzz
    # builds check it, so the suite does too. The instrumentation makes GCC
    # warn of values "maybe uninitialized" inside std::variant that are not
    # (it says so itself), which would fail this build under -Werror.
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                        -Wno-maybe-uninitialized)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  elseif(NOT KESTRUP_SANITIZE STREQUAL "")
    message(FATAL_ERROR "KESTRUP_SANITIZE: unknown value \"${KESTRUP_SANITIZE}\" (empty or \"address\")")
  endif()
endmacro()

# Adds every sub-folder of DIR that has a CMakeLists.txt.
function(kestrup_add_subdirectories dir)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# kestrup_library(NAME SOURCES ... DEPS ... PRIVATE_DEPS ...): one static
# library per folder. Headers are included by their path from the repository
# root ("platform/defaults/defaults.h"); scripts/check-layers checks that each
# such include names a library the includer links. DEPS are what the library's
# headers use; PRIVATE_DEPS only its sources, so their headers stay out of the
# libraries built on it.
function(kestrup_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  target_compile_definitions(${name} PUBLIC QT_NO_KEYWORDS)
  kestrup_production(${name})
  set_property(GLOBAL APPEND PROPERTY KESTRUP_LIBRARIES ${name})
endfunction()

# kestrup_test(NAME SOURCES ... DEPS ... LABELS ... LOCKS ... [PLATFORM ...]): one
# GoogleTest executable, each test registered with ctest and run in its own
# process. PLATFORM replaces the offscreen platform of tests not labelled x11,
# such as "offscreen:configfile=<screens.json>" for several screens.
function(kestrup_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;PLATFORM" "SOURCES;DEPS;LABELS;LOCKS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kestrup_test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
  kestrup_warnings(${name})
  if("x11" IN_LIST ARG_LABELS)
    list(APPEND ARG_LOCKS x-server)
    set(environment "QT_QPA_PLATFORM=xcb")
  elseif(ARG_PLATFORM)
    set(environment "QT_QPA_PLATFORM=${ARG_PLATFORM}")
  else()
    set(environment "QT_QPA_PLATFORM=offscreen")
  endif()
  # Parameterised cases are named by their suites' name generators; ctest
  # lists them by those names alone, without the printed parameter.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES)
  # Lists do not survive gtest_discover_tests' PROPERTIES, so the properties
  # are set by a second script that ctest reads after the discovered tests.
  set(props_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${props_file}
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\" TIMEOUT ${ARG_TIMEOUT}\n"
    "    ENVIRONMENT \"${environment}\" RESOURCE_LOCK \"${ARG_LOCKS}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${props_file})
endfunction()
