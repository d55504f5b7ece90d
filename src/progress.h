// The progress window of a long archiver command: what the command is doing, and Stop.
#pragma once

#include "ids.h"
#include "pmtypes.h"

#include <cstddef>

struct OutputLine;

// The next command that RunCommand runs does this to so many members (0: not known before
// the command ends). RunCommand takes it for that one command; without it a command is
// ProgressRunning with no total.
void ExpectProgress(USHORT action, ULONG total);

// The action of the last command when the user stopped it; 0 when it was not stopped. Its
// exit code then explains nothing: the user is told that it stopped.
extern USHORT CommandStopped;

// The progress window while it is shown, else NULLHANDLE.
HWND ProgressWindow();
// TRUE for input meant for the progress window or one of its controls: the one exception to
// the busy state.
BOOL ForProgressWindow(HWND hwnd);

// The members an action works on, counted from the listing: every entry or only the selected
// ones; directory entries only when the archiver reports them.
ULONG CountListedMembers(BOOL selectedOnly, BOOL withDirectories);

// ---- reading the archiver's own lines as they come
// A line of output is looked at once: a member line counts and is kept as the last one; the
// add's line announcing that the ZIP file is being written starts that phase. The work per
// line is a few comparisons, and a listing's members, the longest output, are not looked at
// one by one at all: they are counted from the number of lines captured. The member's name is
// found only when it is shown.
struct ProgressScan {
    USHORT Action;
    ULONG Done;              // member lines seen
    const char* MemberLine;  // the last member line (a captured line); null before one
    USHORT MemberPattern;    // how that line names its member
    BOOL Writing;            // the ZIP file is being written
    BOOL Closed;             // nothing after this line is a member line (the listing's end, a view's data)
    ULONG Lines;             // lines looked at
    ULONG HeaderLines;       // a listing's lines up to its first rule line; 0 before it
};

void StartProgressScan(ProgressScan* scan, USHORT action);
// Looks at the lines from line to last (which must follow it in the list), in order; a
// listing only up to its first rule line.
void ScanProgressLines(ProgressScan* scan, const OutputLine* line, const OutputLine* last);
// A listing past its first rule line: lines lines have been captured, the last of them latest.
// The members are the lines after the rule up to the second rule line, which the totals line
// and the end of the output follow. Does nothing for other actions or before the rule.
void CountListingLines(ProgressScan* scan, const char* latest, ULONG lines);
// The last member's name inside its line, and its length in bytes; null before a member line.
const char* ProgressMember(const ProgressScan& scan, std::size_t* length);

// ---- the window itself, opened and refreshed by the command runner
// Shows the window over the main window, owned by it, with the action's line and, when the
// total is known, the bar; NULLHANDLE when it could not be made.
HWND OpenProgressWindow(USHORT action, ULONG total);
// Brings the member line, the count and the bar up to date; stopping shows that Stop was pressed.
void ShowProgress(HWND window, const ProgressScan& scan, ULONG total, BOOL stopping);
void CloseProgressWindow(HWND window);
MRESULT PROGRESSDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
// Stop, Esc or Close in the window: the archiver is asked to end, and after a grace period
// its whole process tree is ended.
void StopCommand();

// "12 of 40 members", "1 member", "3 files": the count line (buffer of size bytes).
void FormatProgressCount(char* buffer, int size, USHORT action, ULONG done, ULONG total);
