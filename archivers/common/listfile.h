// List files ("@name"): one name per line, "\n" or "\r\n", empty lines ignored, lines never trimmed.
#pragma once

#include <string>
#include <vector>

namespace arch {

// Appends the file's names to lines; false with errno set when it cannot be read.
bool ReadListFile(const std::string& path, std::vector<std::string>& lines);

// Splits text (the whole list file) into its names.
void SplitListText(const std::string& text, std::vector<std::string>& lines);

}  // namespace arch
