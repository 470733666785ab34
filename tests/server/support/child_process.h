#pragma once
// Starting a program of ours for a test, its output thrown away, and reaping it.

#include <sys/types.h>
#include <optional>
#include <string>
#include <vector>

namespace skidline::testing {

// Starts `program` with `args`; -1 when it could not be started.
pid_t startProgram(const std::string& program, const std::vector<std::string>& args);

// Its exit code once it has ended within `seconds`; nullopt when it is still running or
// was ended by a signal.
std::optional<int> waitForExit(pid_t pid, double seconds);

// Runs a program to its end (at most 30 s) and gives its exit code.
std::optional<int> runProgram(const std::string& program, const std::vector<std::string>& args);

struct ProgramRun {
    std::optional<int> exitCode;
    std::string output;  // what it wrote to stdout
};
// The same, keeping what it wrote to stdout.
ProgramRun runProgramForOutput(const std::string& program, const std::vector<std::string>& args);

}  // namespace skidline::testing
