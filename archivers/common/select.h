// Turning the name arguments of a command into the set of members it acts on.
#pragma once

#include "match.h"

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

// A literal name that several members qualify for; none of them is chosen for it.
struct Ambiguity {
  std::string name;
  size_t members = 0;
};

struct Selection {
  std::vector<char> chosen;             // one flag per member
  size_t count = 0;
  std::vector<std::string> unmatched;   // names that selected nothing
  std::vector<Ambiguity> ambiguous;     // literal names that would select more than one member
  bool Partial() const { return !unmatched.empty() || !ambiguous.empty(); }
};

// With no names every member is chosen. Patterns match the printed paths; each literal chooses
// the one member LiteralIndex finds for it, or is reported as unmatched or ambiguous.
Selection SelectMembers(const MemberNames& members, const NameList& names);

// The messages for names that chose nothing: "name: no such member in zip" and
// "name: ambiguous, N members in zip match it". zipShown is the ZIP file's printable name.
void ReportUnmatched(std::string_view name, std::string_view zipShown);
void ReportAmbiguous(std::string_view name, size_t members, std::string_view zipShown);
void ReportUnselected(const Selection& selection, std::string_view zipShown);

}  // namespace arch
