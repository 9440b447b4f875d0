include("${CMAKE_CURRENT_LIST_DIR}/OrmelinUnity.cmake")

# With ORMELIN_UNITY_BUILD, a target's sources are compiled in batches, each batch as one
# source, so the headers they share are read once per batch. Sources whose file-local names
# clash with a neighbour's are compiled on their own (ORMELIN_UNITY_ALONE).
function(ormelin_batch_sources target)
  if(NOT ORMELIN_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORMELIN_UNITY_BATCH_SIZE})
  # A batch includes its sources, so GCC takes a coroutine's frame holding a file-local type
  # for a header's and warns; each source is still its own file.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
    if(relative IN_LIST ORMELIN_UNITY_ALONE)
      set_source_files_properties("${source}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# ormelin_library(<target> DEPS <targets...>)
# Builds every .cpp of the calling folder into one static library. New files are
# picked up at the next build without editing this file.
function(ormelin_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(FILTER sources INCLUDE REGEX "\\.cpp$|\\.h$")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  # A folder's QML declarations (*_qml_types.h) belong to the QML module's target (src/app).
  list(FILTER sources EXCLUDE REGEX "_qml_types\\.h$")
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${target} STATIC ${sources})
    ormelin_batch_sources(${target})
    # The module "Ormelin" declares QML types of this library by name (QML_FOREIGN) and
    # qmllint reads the properties and methods of every type its properties name.
    qt_extract_metatypes(${target})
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
  ormelin_batch_sources(${target})
  if(ARG_GUI)
    target_link_libraries(${target} PRIVATE ormelin_test_support_gui ${ARG_DEPS})
  else()
    target_link_libraries(${target} PRIVATE ormelin_test_support ${ARG_DEPS})
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
