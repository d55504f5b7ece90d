// The switches of a program as one table, which both parses the command line and prints the usage.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace arch {

struct OptionSpec {
  const char* word;      // "-ma"
  const char* letters;   // letters that may follow the word ("ronesd" for -v), or nullptr
  const char* help;
  int id;
};

struct GivenOption {
  int id;
  std::string word;      // as typed
  std::string letters;   // what followed the table's word
};

struct CommandLine {
  std::vector<GivenOption> options;
  std::vector<std::string> operands;  // the ZIP file and what follows it
};

// Options come only before the first operand ("--" ends them too), so a name after the ZIP file
// is never taken for a switch. False with the offending word in error.
bool ParseCommandLine(int argc, char** argv, std::span<const OptionSpec> table, CommandLine& line,
                      std::string& error);

void PrintUsage(std::FILE* to, const char* synopsis, std::span<const OptionSpec> table, const char* notes);

}  // namespace arch
