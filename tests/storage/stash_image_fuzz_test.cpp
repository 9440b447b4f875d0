#include <gtest/gtest.h>

#include "support/fuzz_run.h"

namespace ormelin::storage {
namespace {

// Runs the libFuzzer build of the image header readers and the look-alike decoder a fixed
// number of times from a fixed seed, over the kept corpus (one small file of every format,
// and every input that ever failed). A crash, a sanitizer report, an allocation of more
// than 512 MB or a hang fails the test. tools/fuzz.sh fuzzes for longer, by hand.
TEST(StashImageFuzz, HeaderReadersSurviveArbitraryBytes)
{
#ifndef ORMELIN_IMAGE_FUZZER
    GTEST_SKIP() << "no fuzzer in this build: it needs clang, and a checked build leaves it to the plain one";
#else
    const std::filesystem::path fuzzer(ORMELIN_IMAGE_FUZZER);
    if (!std::filesystem::exists(fuzzer))
        GTEST_SKIP() << "libFuzzer is not available to clang here";
    const auto outcome = ormelin::test::runFuzzer(fuzzer, ORMELIN_IMAGE_CORPUS, 6000);
    EXPECT_TRUE(outcome.clean) << outcome.report;
#endif
}

}  // namespace
}  // namespace ormelin::storage
