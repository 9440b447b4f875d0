# Included by the fuzz projects under tests/*/fuzz, each built on its own with clang (see
# OrmelinFuzzer.cmake). Sets ORMELIN_HAVE_LIBFUZZER, and ormelin_fuzz_executable(<name>
# <sources...>) makes a libFuzzer executable with AddressSanitizer and UBSan that sees src/.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)

include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer")
check_cxx_source_compiles([[
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }
]] ORMELIN_HAVE_LIBFUZZER)
unset(CMAKE_REQUIRED_FLAGS)

function(ormelin_fuzz_executable name)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${ORMELIN_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
endfunction()
