// Turning the name arguments of a command into the set of members it acts on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace arch {

struct NameList {
  std::vector<std::string> patterns;  // typed on the command line
  std::vector<std::string> literals;  // lines of list files, or the name after -c
  bool Empty() const { return patterns.empty() && literals.empty(); }
};

// "@file" arguments become the file's lines (literals), every other argument a pattern.
// On failure names the list file in failedFile and leaves errno set.
bool ReadNameArguments(const std::vector<std::string>& args, NameList& names, std::string& failedFile);

struct Selection {
  std::vector<char> chosen;             // one flag per member
  size_t count = 0;
  std::vector<std::string> unmatched;   // names that selected nothing
};

// With no names every member is chosen.
Selection SelectMembers(const std::vector<std::string_view>& paths, const NameList& names);

}  // namespace arch
