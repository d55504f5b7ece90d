// pkunzip2's switches: one table that parses the command line and prints the usage.
#include "options.h"
#include "report.h"
#include "request.h"

#include <array>
#include <cstdio>

namespace pkunzip {

namespace {

// The order must match the flags array in ReadRequest, which is indexed by option.id.
enum SwitchId { kPaths, kNewer, kOverwrite, kToOutput, kHelp, kLongHelp };

// The last field of each entry is the id that comes back in each given option; -h and --help have
// separate ids but set the same flag.
constexpr std::array<arch::OptionSpec, 6> kSwitches = {{
    {"-d", nullptr, "recreate the directories stored in the ZIP file (else file names only)", kPaths},
    {"-n", nullptr, "extract only members newer than the existing file (or with no file)", kNewer},
    {"-o", nullptr, "overwrite existing files (with -n only older ones)", kOverwrite},
    {"-c", nullptr, "write the members to standard output after seven header lines", kToOutput},
    {"-h", nullptr, "show this help", kHelp},
    {"--help", nullptr, "show this help", kLongHelp},
}};

constexpr const char* kSynopsis = "pkunzip2 [options] zipfile [outdir/] [names...]";
constexpr const char* kNotes =
    "Options come before the ZIP file. The argument after it is the output directory when it ends\n"
    "with '/' (created when missing); otherwise files go to the current directory. Names are\n"
    "patterns ('*', '?'; case and '\\' or '/' do not matter) or @listfile, a file of member paths\n"
    "one per line, taken literally. After -c every name is a literal member path. A literal path\n"
    "selects the member stored under it, else the one member equal to it in another case or as\n"
    "listed; when several are, none is taken. Without -o or -n existing files are kept.\n"
    "Each member's line (' Extracting: name', '  Inflating: name', ..., the name from column 13)\n"
    "is printed, in archive order, as soon as the member is written. SIGTERM or SIGINT stop the\n"
    "extraction: a file not written whole is removed (a file it was to replace stays as it was) and\n"
    "the exit code is 30.\n";

// Returns false so that callers can return its result directly after the message and usage are
// printed.
bool Refuse(const std::string& what, const std::string& why) {
  arch::Report(what, why);
  PrintPkunzipUsage();
  return false;
}

// Sets the flag and returns whether it was already set, so a second use of a switch is detected.
bool Repeated(bool& flag) {
  const bool before = flag;
  flag = true;
  return before;
}

}  // namespace

void PrintPkunzipUsage() { arch::PrintUsage(stdout, kSynopsis, kSwitches, kNotes); }

bool ReadRequest(int argc, char** argv, Request& request) {
  arch::CommandLine line;
  std::string badWord;
  if (!arch::ParseCommandLine(argc, argv, kSwitches, line, badWord)) return Refuse(badWord, "unknown switch");
  for (const arch::GivenOption& option : line.options) {
    // The two trailing entries both point at request.help, because kHelp and kLongHelp both mean
    // help.
    bool* flags[] = {&request.paths, &request.newer, &request.overwrite, &request.toOutput, &request.help,
                     &request.help};
    // Only help may repeat: "-h --help" or "-h -h" is accepted, while "-d -d" is refused.
    if (Repeated(*flags[option.id]) && option.id != kHelp && option.id != kLongHelp)
      return Refuse(option.word, "given twice");
  }
  // Help returns before any operand is required, so "pkunzip2 -h" works without a ZIP file.
  if (request.help) return true;
  if (line.operands.empty()) return Refuse("bad command line", "no ZIP file named");
  request.zipFile = line.operands.front();
  auto next = line.operands.begin() + 1;
  // The second operand is the output directory only when it ends with '/' and -c is not given.
  // "a.zip out/ x" gives outDir "out/" and names {"x"}, while "a.zip out x" gives names {"out",
  // "x"}.
  if (!request.toOutput && next != line.operands.end() && !next->empty() && next->back() == '/')
    request.outDir = *next++;
  request.names.assign(next, line.operands.end());
  return true;
}

}  // namespace pkunzip
