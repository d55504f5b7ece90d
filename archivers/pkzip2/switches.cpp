// pkzip2's switches: one table that parses the command line and prints the usage.
#include "options.h"
#include "report.h"
#include "request.h"

#include <array>
#include <cstdio>

namespace pkzip {

namespace {

// These values are the ids carried by the table entries and handed back in each GivenOption.
enum SwitchId { kList, kAdd, kFreshen, kUpdate, kMoveAdd, kMoveFreshen, kMoveUpdate, kDeleteMembers,
                kBest, kFastest, kRecurse, kRecursedPaths, kSpecifiedPaths, kHelp, kLongHelp };

// The letters that may follow -v. ReadSortLetters allows one key letter and at most one 'r', in
// either order.
constexpr const char* kSortLetters = "roneds";

// The order of entries is the order the usage shows them, and the array size must equal the entry
// count.
constexpr std::array<arch::OptionSpec, 15> kSwitches = {{
    {"-v", kSortLetters, "list members; sort o original, n name, e extension, d date, s size, r reverse", kList},
    {"-a", nullptr, "add files (new and existing)", kAdd},
    {"-f", nullptr, "freshen: replace members whose file is newer", kFreshen},
    {"-u", nullptr, "update: add new files and replace members whose file is newer", kUpdate},
    {"-ma", nullptr, "add, then delete the files once the ZIP file is safely written", kMoveAdd},
    {"-mf", nullptr, "freshen, then delete the files taken in", kMoveFreshen},
    {"-mu", nullptr, "update, then delete the files taken in", kMoveUpdate},
    {"-d", nullptr, "delete members", kDeleteMembers},
    {"-ex", nullptr, "best compression (deflate level 9)", kBest},
    {"-es", nullptr, "fastest compression (deflate level 1); the default is level 6", kFastest},
    {"-r", nullptr, "recurse into subdirectories", kRecurse},
    {"-p", nullptr, "store the paths of recursed files", kRecursedPaths},
    {"-P", nullptr, "store paths as specified (and recursed)", kSpecifiedPaths},
    {"-h", nullptr, "show this help", kHelp},
    {"--help", nullptr, "show this help", kLongHelp},
}};

constexpr const char* kSynopsis = "pkzip2 [options] zipfile [names...]";
constexpr const char* kNotes =
    "Options come before the ZIP file. Names are patterns ('*', '?'; case and '\\' or '/' do not\n"
    "matter; a name with a directory part matches whole paths) or @listfile, a file of names one per\n"
    "line. With -d those lines are literal member paths: each selects the member stored under it,\n"
    "else the one member equal to it in another case or as listed, and none when several are.\n"
    "Without -p or -P only file names are stored. Without an action, names are added.\n"
    "While adding, each file's line ('     adding: name  (deflated 62%)', the name from column 13) is\n"
    "printed as soon as the file is compressed, then 'Writing the ZIP file ...' when the ZIP file is\n"
    "written; -d prints '   deleting: name' for each member. SIGTERM or SIGINT stop an action: the\n"
    "ZIP file stays as it was (or, once written, whole), no temporary file is left, -m deletes no file\n"
    "that a written ZIP file does not hold, and the exit code is 30.\n";

// Each move switch maps to the same action as its plain form. SetAction sets request.move for
// those. -d is handled apart from this table.
constexpr std::array<std::pair<int, Action>, 7> kActions = {{
    {kList, Action::List}, {kAdd, Action::Add}, {kFreshen, Action::Freshen}, {kUpdate, Action::Update},
    {kMoveAdd, Action::Add}, {kMoveFreshen, Action::Freshen}, {kMoveUpdate, Action::Update},
}};

// Always false, so a check can return its refusal directly.
bool Refuse(const std::string& what, const std::string& why) {
  arch::Report(what, why);
  PrintPkzipUsage();
  return false;
}

bool IsAdding(Action action) { return action == Action::Add || action == Action::Freshen || action == Action::Update; }

// "nr" and "rn" both mean name order reversed. "nn", "ne" or "rr" are refused. No letters leaves
// original order unreversed.
bool ReadSortLetters(const std::string& letters, Request& request) {
  bool keySeen = false;
  for (char letter : letters) {
    if (letter == 'r') {
      if (request.reverse) return false;
      request.reverse = true;
      continue;
    }
    if (keySeen) return false;
    keySeen = true;
    request.sort = letter == 'n' ? SortKey::Name : letter == 'e' ? SortKey::Extension
                 : letter == 'd' ? SortKey::Date : letter == 's' ? SortKey::Size : SortKey::Original;
  }
  return true;
}

bool SetAction(const arch::GivenOption& option, Request& request) {
  // A second action switch of any kind is refused.
  if (request.action != Action::None) return false;  // one action per run
  if (option.id == kDeleteMembers) {
    request.action = Action::Delete;
    return true;
  }
  for (const auto& [id, action] : kActions) {
    if (id != option.id) continue;
    request.action = action;
    request.move = option.id == kMoveAdd || option.id == kMoveFreshen || option.id == kMoveUpdate;
    // Only -v carries sort letters, and bad ones make the switch itself fail.
    return option.id != kList || ReadSortLetters(option.letters, request);
  }
  // Reached only by ids that are neither -d nor in kActions.
  return false;
}

bool ApplyOption(const arch::GivenOption& option, Request& request, bool& levelSet) {
  switch (option.id) {
    case kHelp: case kLongHelp: request.help = true; return true;
    case kBest: case kFastest:
      // -ex and -es together, or either given twice, are refused.
      if (levelSet) return false;
      levelSet = true;
      request.level = option.id == kBest ? kBestLevel : kFastestLevel;
      return true;
    case kRecurse: request.recurse = true; return true;
    case kRecursedPaths:
      // -p never lowers -P. "-P -p" keeps Specified, while "-p -P" raises it.
      if (request.paths == PathMode::NameOnly) request.paths = PathMode::Recursed;
      return true;
    case kSpecifiedPaths: request.paths = PathMode::Specified; return true;  // includes -p
    default: return SetAction(option, request);
  }
}

// Level and path switches mean something only while adding. Under -v or -d they are refused by
// name.
bool CheckCombination(const Request& request, bool levelSet, bool pathOptions) {
  if (IsAdding(request.action)) return true;
  // Only one level switch can have been set, so the level tells which one to name.
  if (levelSet) return Refuse(request.level == kBestLevel ? "-ex" : "-es", "only applies when adding files");
  if (pathOptions) return Refuse("-r, -p and -P", "only apply when adding files");
  return true;
}

bool CheckOperands(Request& request) {
  if (request.zipFile.empty()) return Refuse("bad command line", "no ZIP file named");
  // Names without an action switch mean add. For example, "pkzip2 out.zip a.txt" adds a.txt.
  if (request.action == Action::None) {
    if (request.names.empty()) return Refuse("bad command line", "no action switch and no files named");
    request.action = Action::Add;
  }
  // A listing may name nothing and then shows every member, but adding and deleting need names.
  if ((IsAdding(request.action) || request.action == Action::Delete) && request.names.empty())
    return Refuse("bad command line", request.action == Action::Delete ? "no members named to delete"
                                                                      : "no files named to add");
  return true;
}

}  // namespace

void PrintPkzipUsage() { arch::PrintUsage(stdout, kSynopsis, kSwitches, kNotes); }

bool ReadRequest(int argc, char** argv, Request& request) {
  arch::CommandLine line;
  std::string badWord;
  if (!arch::ParseCommandLine(argc, argv, kSwitches, line, badWord)) return Refuse(badWord, "unknown switch");
  bool levelSet = false;
  bool pathOptions = false;
  for (const arch::GivenOption& option : line.options) {
    // Path switches are only noted here and judged after all switches, once the action is known.
    pathOptions = pathOptions || option.id == kRecurse || option.id == kRecursedPaths || option.id == kSpecifiedPaths;
    if (!ApplyOption(option, request, levelSet)) return Refuse(option.word, "conflicts with another switch or is malformed");
  }
  // Help skips the operand checks, so "pkzip2 -h" needs no ZIP file.
  if (request.help) return true;
  if (!line.operands.empty()) {
    // The first operand is the ZIP file, and every later one is a name or @listfile.
    request.zipFile = line.operands.front();
    request.names.assign(line.operands.begin() + 1, line.operands.end());
  }
  return CheckCombination(request, levelSet, pathOptions) && CheckOperands(request);
}

}  // namespace pkzip
