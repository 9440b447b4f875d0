# ormelin_fuzzer(<test target> <fuzzer> <MACRO>)
# A libFuzzer target is built from the calling folder's fuzz/ as a project of its own with
# clang (the main build uses g++), where clang is found. The tests of <test target> learn
# where things are through two definitions: ORMELIN_<MACRO>_CORPUS, the kept corpus
# (fuzz/corpus, always), and ORMELIN_<MACRO>_FUZZER, the executable (only when it is built).
# The tests run it a fixed number of times from a fixed seed; tools/fuzz.sh fuzzes by hand.
include(ExternalProject)
find_program(ORMELIN_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)

function(ormelin_fuzzer test_target fuzzer macro)
  if(NOT TARGET ${test_target})
    return()
  endif()
  set(folder "${CMAKE_CURRENT_SOURCE_DIR}/fuzz")
  target_compile_definitions(${test_target} PRIVATE ORMELIN_${macro}_CORPUS="${folder}/corpus")
  # The fuzzer runs with its own sanitizers: a checked build need not build it again.
  if(NOT ORMELIN_CLANGXX OR ORMELIN_SANITIZE)
    return()
  endif()
  set(binary "${CMAKE_CURRENT_BINARY_DIR}/${fuzzer}")
  ExternalProject_Add(${fuzzer}_build
    SOURCE_DIR "${folder}"
    BINARY_DIR "${binary}"
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${ORMELIN_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
               -DORMELIN_SOURCE_DIR=${PROJECT_SOURCE_DIR}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
  add_dependencies(${test_target} ${fuzzer}_build)
  target_compile_definitions(${test_target} PRIVATE ORMELIN_${macro}_FUZZER="${binary}/${fuzzer}")
endfunction()
