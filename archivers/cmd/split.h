// Splitting a command line into words: blanks and tabs separate, double quotes group, nothing else
// has any meaning (no globbing, variables, redirection, ';', '|', '&', '$' or backquotes).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vskcmd {

// A double quote opens and closes a quoted stretch anywhere in a word; the quotes are dropped;
// inside a stretch two double quotes stand for one; "" alone is an empty word. A stretch left
// open runs to the end of the line.
std::vector<std::string> SplitCommandLine(std::string_view line);

}  // namespace vskcmd
