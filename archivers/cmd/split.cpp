// The word splitter of cmd.
#include "split.h"

namespace vskcmd {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;    // a word has begun (even one that is still empty, as after "")
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c != '"') word += c;
      else if (i + 1 < line.size() && line[i + 1] == '"') word += line[++i];
      else quoted = false;
    } else if (c == '"') {
      quoted = inWord = true;
    } else if (IsBlank(c)) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

}  // namespace vskcmd
