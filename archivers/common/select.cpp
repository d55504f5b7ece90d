// Member selection by patterns and literal paths.
#include "select.h"

#include "listfile.h"
#include "match.h"

namespace arch {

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

void SelectByPatterns(const std::vector<std::string_view>& paths, const std::vector<std::string>& texts,
                      Selection& selection) {
  std::vector<Pattern> patterns;
  patterns.reserve(texts.size());
  for (const std::string& text : texts) patterns.emplace_back(text);
  std::vector<char> used(patterns.size(), 0);
  for (size_t m = 0; m < paths.size(); ++m) {
    for (size_t p = 0; p < patterns.size(); ++p) {
      if (!patterns[p].Matches(paths[m])) continue;
      used[p] = 1;
      if (!selection.chosen[m]) ++selection.count;
      selection.chosen[m] = 1;
    }
  }
  for (size_t p = 0; p < texts.size(); ++p)
    if (!used[p]) selection.unmatched.push_back(texts[p]);
}

void SelectByLiterals(const std::vector<std::string_view>& paths, const std::vector<std::string>& literals,
                      Selection& selection) {
  if (literals.empty()) return;
  const LiteralIndex index(paths);
  for (const std::string& literal : literals) {
    const std::vector<size_t> found = index.Find(literal);
    if (found.empty()) selection.unmatched.push_back(literal);
    for (size_t m : found) {
      if (!selection.chosen[m]) ++selection.count;
      selection.chosen[m] = 1;
    }
  }
}

}  // namespace

Selection SelectMembers(const std::vector<std::string_view>& paths, const NameList& names) {
  Selection selection;
  selection.chosen.assign(paths.size(), names.Empty() ? 1 : 0);
  if (names.Empty()) {
    selection.count = paths.size();
    return selection;
  }
  SelectByPatterns(paths, names.patterns, selection);
  SelectByLiterals(paths, names.literals, selection);
  return selection;
}

}  // namespace arch
