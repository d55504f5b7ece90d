// Starting the program with posix_spawn (never through a shell), passing stop signals on to it and
// waiting for it.
#include "run.h"

#include <cerrno>
#include <csignal>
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
constexpr int kForwardedSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t childPid = 0;

// Only kill(), which is async-signal-safe: the program decides how to stop, and we wait for it.
void Forward(int signal) {
  if (childPid > 0) kill(static_cast<pid_t>(childPid), signal);
}

sigset_t ForwardedSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kForwardedSignals) sigaddset(&set, signal);
  return set;
}

void CatchForwarded() {
  struct sigaction action {};
  action.sa_handler = Forward;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal : kForwardedSignals) sigaction(signal, &action, nullptr);
}

// The child starts with default dispositions and the signal mask cmd had before.
bool PrepareChild(posix_spawnattr_t& attributes, const sigset_t& previousMask) {
  const sigset_t defaults = ForwardedSet();
  return posix_spawnattr_init(&attributes) == 0 &&
         posix_spawnattr_setsigmask(&attributes, &previousMask) == 0 &&
         posix_spawnattr_setsigdefault(&attributes, &defaults) == 0 &&
         posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
}

}  // namespace

int RunProgram(const std::string& path, const std::vector<std::string>& words) {
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  // A stop signal that comes before the child's pid is known waits, blocked, until it is.
  const sigset_t forwarded = ForwardedSet();
  sigset_t previousMask;
  sigprocmask(SIG_BLOCK, &forwarded, &previousMask);
  CatchForwarded();
  posix_spawnattr_t attributes;
  pid_t pid = 0;
  int error = PrepareChild(attributes, previousMask) ? 0 : EINVAL;
  if (error == 0) error = posix_spawn(&pid, path.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (error == 0) childPid = pid;
  sigprocmask(SIG_SETMASK, &previousMask, nullptr);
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
