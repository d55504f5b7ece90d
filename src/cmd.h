// Running one archiver command line through the command processor and capturing its output.
#pragma once

#include "pmtypes.h"

#include <cstddef>

constexpr int OutputLineLimit = 1000;     // characters of one captured line
// A zero byte would end a captured line's text early, so the reader stores the visible
// symbol U+2400 instead: three bytes that count as one character of the line.
extern const char NulSymbol[];            // "\xE2\x90\x80"
constexpr int NulSymbolLength = 3;
constexpr int OutputLineBytes = OutputLineLimit * NulSymbolLength + 1;
constexpr int LimitedLineCount = 200;     // lines kept when LimitOutput is set
extern const char TruncationMarker[];     // "\n*** Truncated at 200 lines by VESKA ***"
// Exit code of a command that could not be started at all, as the command processor gives
// for a program it cannot find; the one output line then says why.
constexpr USHORT CommandNotStartedCode = 127;
// The archivers' exit code after they were asked to end and tidied up: the command stopped,
// whoever asked, and left no file half written.
constexpr USHORT ArchiverStoppedCode = 30;

// One captured line; Text lives in the same allocation, right after the record.
struct OutputLine {
    OutputLine* Next;
    char* Text;
};

// The last command's lines in arrival order: the head and a cursor (the tail while capturing,
// a walking pointer afterwards). The lines are carved from large blocks; Free and End are the
// room left in the block being filled (null when a new line needs a new block).
struct OutputLineList {
    OutputLine* Head;
    OutputLine* Cursor;
    char* Free;
    char* End;
};
extern OutputLineList OutputLines;

void FreeOutputLines(OutputLineList* list);
void AppendOutputLine(OutputLineList* list, const char* text);
void AppendOutputLine(OutputLineList* list, const char* text, std::size_t length);

// Turns the bytes of the output pipe into OutputLines: lines end at LF, every CR is dropped,
// a zero byte is stored as NulSymbol, a line is cut into pieces of OutputLineLimit characters,
// the text after the last LF is the final line, and with a limit the capture ends after 200
// lines with the marker line. Reading in blocks through it gives exactly the lines that
// reading one byte at a time would.
class OutputCapture {
public:
    OutputCapture(bool limit, OutputLineList* lines) : limit_(limit), lines_(lines) {}
    // False once the line limit has been reached: the marker is stored and nothing more is.
    bool Feed(const char* data, std::size_t count);
    // End of the output: stores the final line (unless the capture was truncated).
    void Finish();
    bool Truncated() const { return truncated_; }
    // Lines ended so far (the final line, stored by Finish, is not one of them).
    int Count() const { return count_; }

private:
    void StoreCharacter(char c);
    void EndLine();
    bool limit_;
    OutputLineList* lines_;
    bool truncated_ = false;
    int count_ = 0;
    int length_ = 0;       // bytes in line_
    int characters_ = 0;   // characters in line_, a NulSymbol counting as one
    char line_[OutputLineBytes] = {};
};

void RunCommand();
void RunPkzipCommand();
void RunPkunzipCommand();

// Set once a WM_QUIT has arrived during a command: no further command runs and no exit code
// is explained, because the program is on its way out.
extern USHORT QuitReceived;

// Appends a name to a command line being composed, in double quotes (inner quotes doubled)
// when it holds a blank, a tab or a double quote. False, and the line unchanged, when the
// result would not fit in size bytes.
BOOL AppendCommandName(char* line, int size, const char* name);
// Tells the user that a composed command did not fit the command line and was not run.
void ReportCommandTooLong(HWND owner);
