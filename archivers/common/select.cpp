// Member selection by patterns and literal paths.
#include "select.h"

#include "listfile.h"
#include "names.h"
#include "report.h"

namespace arch {

// Arguments are handled in order; the first list file that cannot be read ends the walk and
// returns false, with literals from earlier list files already appended. A bare "@" is one
// character long and so becomes a pattern.
bool ReadNameArguments(const std::vector<std::string>& args, NameList& names, std::string& failedFile) {
  for (const std::string& arg : args) {
    if (arg.size() > 1 && arg[0] == '@') {
      if (!ReadListFile(arg.substr(1), names.literals)) {
        failedFile = arg.substr(1);
        return false;
      }
    } else {
      names.patterns.push_back(arg);
    }
  }
  return true;
}

namespace {

// A member is counted only the first time it is chosen, so one matched by several patterns and a
// literal still adds one to count.
void Choose(size_t member, Selection& selection) {
  if (!selection.chosen[member]) ++selection.count;
  selection.chosen[member] = 1;
}

void SelectByPatterns(const std::vector<std::string_view>& paths, const std::vector<std::string>& texts,
                      Selection& selection) {
  std::vector<Pattern> patterns;
  patterns.reserve(texts.size());
  for (const std::string& text : texts) patterns.emplace_back(text);
  std::vector<char> used(patterns.size(), 0);
  // Every pattern is tried against every shown path without stopping at the first match, so each
  // pattern that matches anything is marked used.
  for (size_t m = 0; m < paths.size(); ++m) {
    for (size_t p = 0; p < patterns.size(); ++p) {
      if (!patterns[p].Matches(paths[m])) continue;
      used[p] = 1;
      Choose(m, selection);
    }
  }
  // Unmatched patterns are recorded in the order they were typed, before any unmatched literal.
  for (size_t p = 0; p < texts.size(); ++p)
    if (!used[p]) selection.unmatched.push_back(texts[p]);
}

void SelectByLiterals(const MemberNames& members, const std::vector<std::string>& literals, Selection& selection) {
  // The index is built only when there are literals; patterns alone never need it.
  if (literals.empty()) return;
  const LiteralIndex index(members);
  for (const std::string& literal : literals) {
    // More than one hit chooses nothing for this literal, though one of those members may already
    // be chosen by a pattern.
    const std::vector<size_t> found = index.Find(literal);
    if (found.empty()) selection.unmatched.push_back(literal);
    else if (found.size() > 1) selection.ambiguous.push_back({literal, found.size()});
    else Choose(found.front(), selection);
  }
}

}  // namespace

Selection SelectMembers(const MemberNames& members, const NameList& names) {
  Selection selection;
  const size_t total = members.stored.size();
  // With no names every flag starts at 1 and count is the member total; otherwise flags start at 0
  // and count grows only through Choose.
  selection.chosen.assign(total, names.Empty() ? 1 : 0);
  if (names.Empty()) {
    selection.count = total;
    return selection;
  }
  SelectByPatterns(members.shown, names.patterns, selection);
  SelectByLiterals(members, names.literals, selection);
  return selection;
}

void ReportUnmatched(std::string_view name, std::string_view zipShown) {
  // Passing the name through DisplayName keeps a typed or listed name with control bytes from
  // breaking the message line.
  Report(DisplayName(name), "no such member in " + std::string(zipShown));
}

void ReportAmbiguous(std::string_view name, size_t members, std::string_view zipShown) {
  const std::string why = "ambiguous, " + std::to_string(members) + " members in " + std::string(zipShown) + " match it";
  Report(DisplayName(name), why);
}

void ReportUnselected(const Selection& selection, std::string_view zipShown) {
  // All unmatched names are reported before any ambiguous one.
  for (const std::string& name : selection.unmatched) ReportUnmatched(name, zipShown);
  for (const Ambiguity& a : selection.ambiguous) ReportAmbiguous(a.name, a.members, zipShown);
}

}  // namespace arch
