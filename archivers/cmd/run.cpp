// Starting the program with posix_spawn (never through a shell) and waiting for it.
#include "run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace vskcmd {

namespace {
// VESKA's runner counts 255 as success, so a program failing with 255 must not pass it on: it
// becomes 254, still a failure and still unknown to the archivers' tables.
constexpr int kForbiddenCode = 255;
}  // namespace

int RunProgram(const std::string& path, const std::vector<std::string>& words) {
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    std::fprintf(stderr, "cmd: cannot run %s: %s\n", path.c_str(), std::strerror(error));
    return kCannotRun;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      std::fprintf(stderr, "cmd: lost %s: %s\n", path.c_str(), std::strerror(errno));
      return kCannotRun;
    }
  }
  if (WIFSIGNALED(status)) return kSignalBase + WTERMSIG(status);
  const int code = WEXITSTATUS(status);
  return code == kForbiddenCode ? kForbiddenCode - 1 : code;
}

}  // namespace vskcmd
