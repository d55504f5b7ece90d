// Command-line parsing and usage text from an options table.
#include "options.h"

#include <cstring>

namespace arch {

namespace {

// True when every character of letters appears in allowed; an empty letters string passes, since
// the loop has nothing to check.
bool LettersAllowed(const std::string& letters, const char* allowed) {
  for (char c : letters)
    if (std::strchr(allowed, c) == nullptr) return false;
  return true;
}

// The longest table word that starts the argument wins, so "-ma" is not read as "-m".
const OptionSpec* FindOption(const std::string& arg, std::span<const OptionSpec> table, std::string& letters) {
  const OptionSpec* best = nullptr;
  for (const OptionSpec& spec : table) {
    const size_t length = std::strlen(spec.word);
    if (arg.compare(0, length, spec.word) != 0) continue;
    const std::string rest = arg.substr(length);
    // A longer argument matches this word only when the spec takes letters and every extra
    // character is one of them; otherwise the spec is passed over and a shorter or longer word may
    // still match.
    if (!rest.empty() && (spec.letters == nullptr || !LettersAllowed(rest, spec.letters))) continue;
    // Only a strictly longer word replaces the best so far, so of two equally long matching words
    // the earlier one in the table is kept, and letters always holds the remainder after the
    // chosen word.
    if (best == nullptr || length > std::strlen(best->word)) {
      best = &spec;
      letters = rest;
    }
  }
  return best;
}

}  // namespace

bool ParseCommandLine(int argc, char** argv, std::span<const OptionSpec> table, CommandLine& line,
                      std::string& error) {
  int i = 1;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    // A lone "-" or any argument not starting with '-' is the first operand: option parsing stops
    // here, and it and everything after it become operands.
    if (arg.size() < 2 || arg[0] != '-') break;
    std::string letters;
    const OptionSpec* spec = FindOption(arg, table, letters);
    if (spec == nullptr) {
      error = arg;
      return false;
    }
    line.options.push_back(GivenOption{spec->id, arg, letters});
  }
  for (; i < argc; ++i) line.operands.emplace_back(argv[i]);
  return true;
}

void PrintUsage(std::FILE* to, const char* synopsis, std::span<const OptionSpec> table, const char* notes) {
  std::fprintf(to, "usage: %s\n\n", synopsis);
  for (const OptionSpec& spec : table) {
    std::string shown = spec.word;
    if (spec.letters != nullptr) shown += std::string("[") + spec.letters + "]";
    // A word with its letters wider than twelve columns pushes the help text right rather than
    // being cut.
    std::fprintf(to, "  %-12s %s\n", shown.c_str(), spec.help);
  }
  if (notes != nullptr) std::fprintf(to, "\n%s", notes);
}

}  // namespace arch
