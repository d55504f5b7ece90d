// Running one archiver command line through the command processor and capturing its output.
#pragma once

#include "pmtypes.h"

#include <cstddef>

constexpr int OutputLineLimit = 1000;     // characters of one captured line
constexpr int LimitedLineCount = 200;     // lines kept when LimitOutput is set
extern const char TruncationMarker[];     // "\n*** Truncated at 200 lines by VESKA ***"
// Exit code of a command that could not be started at all, as the command processor gives
// for a program it cannot find; the one output line then says why.
constexpr USHORT CommandNotStartedCode = 127;

// One captured line; Text lives in the same allocation, right after the record.
struct OutputLine {
    OutputLine* Next;
    char* Text;
};

// The last command's lines in arrival order: the head and a cursor (the tail while capturing,
// a walking pointer afterwards).
struct OutputLineList {
    OutputLine* Head;
    OutputLine* Cursor;
};
extern OutputLineList OutputLines;

void FreeOutputLines();
void AppendOutputLine(const char* text);   // text of at most OutputLineLimit characters

// Turns the bytes of the output pipe into OutputLines: lines end at LF, every CR is dropped,
// a line is cut into pieces of OutputLineLimit characters, the text after the last LF is the
// final line, and with a limit the capture ends after 200 lines with the marker line. Reading
// in blocks through it gives exactly the lines that reading one byte at a time would.
class OutputCapture {
public:
    explicit OutputCapture(bool limit) : limit_(limit) {}
    // False once the line limit has been reached: the marker is stored and nothing more is.
    bool Feed(const char* data, std::size_t count);
    // End of the output: stores the final line (unless the capture was truncated).
    void Finish();
    bool Truncated() const { return truncated_; }

private:
    void EndLine();
    bool limit_;
    bool truncated_ = false;
    int count_ = 0;
    int length_ = 0;
    char line_[OutputLineLimit + 1] = {};
};

void RunCommand();
void RunPkzipCommand();
void RunPkunzipCommand();

// Set once a WM_QUIT has ended a command's wait: no further command runs and no exit code
// is explained, because the program is on its way out.
extern USHORT QuitReceived;
