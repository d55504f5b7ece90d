// Fuzz target: arbitrary bytes as the line cmd splits into words; and, read as names one per line,
// the round trip the program relies on: names quoted by AppendCommandName come back from cmd's
// splitter exactly as they were.
#include "cmd.h"
#include "globals.h"
#include "split.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kLineSize = 1 << 16;

std::vector<std::string> NamesOf(std::string_view text) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view name = text.substr(start, end - start);
    // The program composes lines from non-empty names; a zero byte ends a C string.
    if (!name.empty() && name.find('\0') == std::string_view::npos) names.emplace_back(name);
    start = end + 1;
  }
  return names;
}

void CheckRoundTrip(std::string_view text) {
  const std::vector<std::string> names = NamesOf(text);
  std::vector<char> line(kLineSize, '\0');
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0 && !AppendText(line.data(), kLineSize, " ")) return;
    if (!AppendCommandName(line.data(), kLineSize, names[i].c_str())) return;
  }
  if (vskcmd::SplitCommandLine(line.data()) != names) {
    std::fprintf(stderr, "cmd_split: the composed line \"%s\" splits into other words\n", line.data());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const std::string& word : vskcmd::SplitCommandLine(text)) {
    if (word.size() > size) std::abort();  // a word is never longer than the line it came from
  }
  CheckRoundTrip(text);
  return 0;
}
