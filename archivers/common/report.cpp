// Program name, standard output buffering and the "program: what: why" messages.
#include "report.h"

#include "ziptime.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace arch {

namespace {
const char* programName = "archiver";
constexpr size_t kOutputBufferSize = 1 << 16;
constexpr int kProgressVerbWidth = 11;
}  // namespace

void StartProgram(const char* name) {
  programName = name;
  // Full buffering with a 64 KiB buffer sends listing lines to the pipe in large writes; Report
  // and PrintProgress flush explicitly where order or liveness matters.
  std::setvbuf(stdout, nullptr, _IOFBF, kOutputBufferSize);
  std::signal(SIGXFSZ, SIG_IGN);
  UseLocalTimeOnce();
}

const char* ProgramName() { return programName; }

void Report(std::string_view what, std::string_view why) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %.*s: %.*s\n", programName, static_cast<int>(what.size()), what.data(),
               static_cast<int>(why.size()), why.data());
  std::fflush(stderr);
}

void Report(std::string_view text) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %.*s\n", programName, static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
}

void PrintProgress(std::string_view verb, std::string_view text) {
  // The width pads a short verb on the left to eleven columns, while the precision only bounds the
  // string_view, so a verb longer than eleven is printed whole and shifts the text right.
  std::printf("%*.*s: %.*s\n", kProgressVerbWidth, static_cast<int>(verb.size()), verb.data(),
              static_cast<int>(text.size()), text.data());
  std::fflush(stdout);
}

std::string SystemText(int err) { return std::strerror(err); }

bool FlushOutput() {
  // errno is cleared first, so a failure left by an earlier write, which ferror still reports
  // while this flush sets no errno, comes out as EIO rather than a stale value.
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    if (errno == 0) errno = EIO;
    return false;
  }
  return true;
}

}  // namespace arch
