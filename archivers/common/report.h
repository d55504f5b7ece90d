// Messages on standard error in the form "program: what failed: why", never mixed into standard output.
#pragma once

#include <string>
#include <string_view>

namespace arch {

// Names the running program in every message; also sets standard output to a large buffer,
// ignores SIGXFSZ (a file-size limit then shows up as a failed write) and sets TZ once.
void StartProgram(const char* name);
const char* ProgramName();

// "program: what: why". Standard output is flushed first: in VESKA both share one pipe and a
// message must land after the lines already printed, never inside them.
void Report(std::string_view what, std::string_view why);
void Report(std::string_view text);

// A line of an action's progress, one per member: the verb right-aligned in eleven columns, ": ",
// then text (the member's path first, from column 13). Flushed at once, so that a reader of the
// pipe sees the work as it goes.
void PrintProgress(std::string_view verb, std::string_view text);

// strerror for an errno value.
std::string SystemText(int err);

// Flushes standard output; false (with errno set) when the data could not be written.
bool FlushOutput();

}  // namespace arch
