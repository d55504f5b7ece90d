// Running the found program and turning how it ended into cmd's exit code.
#pragma once

#include <string>
#include <vector>

namespace vskcmd {

constexpr int kCannotRun = 126;
constexpr int kNotFound = 127;
constexpr int kSignalBase = 128;
constexpr int kUsage = 2;

// Runs path with words as its arguments (words[0] is the name as typed) and waits for it.
// SIGTERM, SIGINT and SIGHUP that reach cmd meanwhile are passed on to the program, whose
// result cmd then returns as usual: the archivers clean up and exit with their stop code.
// Returns its exit code, 128 plus the signal that ended it, or 126 when it cannot be started.
// A program's 255 comes back as 254: the caller counts 255 as success.
int RunProgram(const std::string& path, const std::vector<std::string>& words);

}  // namespace vskcmd
