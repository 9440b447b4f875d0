#!/bin/sh
# Open-ended fuzzing, by hand; the tests only run each fuzzer a fixed number of times from a
# fixed seed, so they never fail at random.
#
#   tools/fuzz.sh image|property-list [SECONDS] [BUILD_DIR]
#
# Starts from the kept corpus (tests/storage/fuzz/corpus or tests/platform/fuzz/corpus) and
# runs for SECONDS (600 by default) with the limits the tests use (one allocation of at most
# 512 MB, 2 GB resident, 60 s per input). New inputs gather in a scratch corpus under
# BUILD_DIR (build/ of the checkout by default), which the next run goes on from. An input
# that fails is written to BUILD_DIR/fuzz-findings: fix the fault, and add the input to the
# kept corpus in the same change, so the tests replay it from then on.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
which=${1:?usage: tools/fuzz.sh image|property-list [SECONDS] [BUILD_DIR]}
seconds=${2:-600}
build=${3:-$here/build}

case $which in
image)         fuzzer=$build/tests/storage/image_dimensions_fuzzer/image_dimensions_fuzzer
               corpus=$here/tests/storage/fuzz/corpus
               target=storage_tests ;;
property-list) fuzzer=$build/tests/platform/property_list_fuzzer/property_list_fuzzer
               corpus=$here/tests/platform/fuzz/corpus
               target=platform_tests ;;
*)             echo "unknown fuzzer: $which" >&2; exit 2 ;;
esac

# The fuzzer is built with the tests that run it (and only where clang has libFuzzer).
ninja -C "$build" "$target" >/dev/null
if [ ! -x "$fuzzer" ]; then
    echo "no fuzzer at $fuzzer: clang's libFuzzer is missing" >&2
    exit 1
fi

scratch=$build/fuzz-corpus/$which
findings=$build/fuzz-findings
mkdir -p "$scratch" "$findings"
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
    exec "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=60 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" "$scratch" "$corpus"
