# ormelin_library(<target> DEPS <targets...>)
# Builds every .cpp of the calling folder into one static library. New files are
# picked up at the next build without editing this file.
function(ormelin_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(FILTER sources INCLUDE REGEX "\\.cpp$|\\.h$")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${target} STATIC ${sources})
    set(scope PUBLIC)
  else()
    # Nothing to compile yet: an interface target keeps the dependency graph whole.
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${target} ${scope} ${ARG_DEPS})
  target_compile_definitions(${target} ${scope}
    ORMELIN_VERSION="${PROJECT_VERSION}" ORMELIN_BUNDLE_ID="${ORMELIN_BUNDLE_ID}")
endfunction()

# ormelin_test(<target> DEPS <targets...>)
# One GoogleTest executable per folder of tests/, built from every *_test.cpp in it.
# The shared main starts a QCoreApplication so coordinators have an event loop.
function(ormelin_test target)
  cmake_parse_arguments(ARG "GUI" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(FILTER sources INCLUDE REGEX "_test\\.cpp$|\\.h$")
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(NOT cpp)
    return()
  endif()
  add_executable(${target} ${sources})
  # The code under test is the libraries, built as configured; the tests themselves are
  # built unoptimised, which takes a third less time than -O2.
  target_compile_options(${target} PRIVATE -O0)
  if(ARG_GUI)
    target_link_libraries(${target} PRIVATE ormelin_test_support_gui ${ARG_DEPS})
  else()
    target_link_libraries(${target} PRIVATE ormelin_test_support ${ARG_DEPS})
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
