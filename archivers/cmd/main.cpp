// cmd: the command processor VESKA runs its archivers through: "cmd /C <line>".
#include "run.h"
#include "search.h"
#include "split.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// Printed to stderr when ReadLine accepts neither form, after which main returns kUsage.
constexpr const char* kUsageText =
    "usage: cmd /C <command line>\n"
    "Runs one program with the words of the line as its arguments. Words are separated by blanks\n"
    "and tabs; double quotes group a stretch (\"\" inside one is a quote). Nothing else has a\n"
    "meaning: no wildcards, variables, redirection or command separators. The program is found by\n"
    "its path or in the PATH directories (never the current directory). SIGTERM, SIGINT and SIGHUP\n"
    "are passed on to the program, and cmd exits with its result.\n";

// strcasecmp needs the whole argument to match, so "/c" counts but "/Czip" does not.
bool IsSwitch(const char* arg) { return strcasecmp(arg, "/C") == 0; }

// "cmd /C line" (further arguments are joined with blanks) or "cmd '/C line'".
bool ReadLine(int argc, char** argv, std::string& line) {
  if (argc >= 3 && IsSwitch(argv[1])) {
    line = argv[2];
    // The later arguments are joined with single blanks and split again, so "cmd /C zip -r a.zip"
    // gives the line "zip -r a.zip". An argument that itself holds blanks becomes several words.
    for (int i = 3; i < argc; ++i) line += std::string(" ") + argv[i];
    return true;
  }
  // The length test guarantees argv[1][2] exists before it is read. For example, "/C zip x"
  // passes, while "/C" alone or "/Cx" fails.
  if (argc == 2 && std::strlen(argv[1]) > 2 && strncasecmp(argv[1], "/C", 2) == 0 &&
      (argv[1][2] == ' ' || argv[1][2] == '\t')) {
    // Only the one separator after /C is skipped; any further blanks are ignored by the splitter.
    line = argv[1] + 3;
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string line;
  if (!ReadLine(argc, argv, line)) {
    std::fputs(kUsageText, stderr);
    return vskcmd::kUsage;
  }
  const std::vector<std::string> words = vskcmd::SplitCommandLine(line);
  // words[0] is empty when the line begins with "" (an empty quoted word), so no program is named.
  if (words.empty() || words[0].empty()) {
    std::fprintf(stderr, "cmd: no program named in the command line\n");
    return vskcmd::kUsage;
  }
  const vskcmd::Found found = vskcmd::FindProgram(words[0], std::getenv("PATH"));
  if (found.path.empty()) {
    std::fprintf(stderr, "cmd: %s: %s\n", words[0].c_str(),
                 found.error == ENOENT ? "program not found" : std::strerror(found.error));
    // ENOENT gives 127; EACCES, EISDIR or any other stat error gives 126.
    return found.error == ENOENT ? vskcmd::kNotFound : vskcmd::kCannotRun;
  }
  // Nothing cmd has buffered for stdout can then appear after the program's output.
  std::fflush(stdout);
  return vskcmd::RunProgram(found.path, words);
}
