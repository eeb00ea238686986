#pragma once
// Wall time of whole program runs, for the start-up benchmarks: from spawning a program to its exit.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace benchsupport {

// Milliseconds from spawning `args` (the program first) to its exit, output discarded; -1 when it could not be
// started or did not exit with status 0.
double TimeRun(const std::vector<std::string>& args);
// Times one run per iteration as the iteration's manual time; a failed run ends the benchmark with an error.
void TimeStarts(benchmark::State& state, const std::vector<std::string>& args);
// The running program, to spawn itself in another mode.
std::filesystem::path Self();

}  // namespace benchsupport
