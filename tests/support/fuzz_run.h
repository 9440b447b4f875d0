#pragma once

#include <filesystem>
#include <string>

namespace ormelin::test {

// What one fixed fuzz run left: whether the fuzzer finished without a finding, and the end
// of its output (with the path of the input it saved when it found one).
struct FuzzOutcome {
    bool clean = false;
    std::string report;
};

// Runs a libFuzzer executable a fixed number of times from a fixed seed, starting from
// every input of the kept corpus (which holds each input that ever failed, so a fault found
// once stays tested). The run is the same every time: no time limit decides how far it
// gets. New inputs go to a scratch folder; the kept corpus is only read. A crash, a
// sanitizer report (undefined behaviour and leaks included, whatever the suite's own
// sanitizer settings), a single allocation above mallocLimitMb or an input that runs
// longer than 60 s is a finding; the input is saved in "findings" beside the fuzzer.
FuzzOutcome runFuzzer(const std::filesystem::path& fuzzer, const std::filesystem::path& keptCorpus, int runs,
                      int mallocLimitMb = 512);

}  // namespace ormelin::test
