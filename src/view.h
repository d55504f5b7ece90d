// The viewer: the View command, its dialog, the view command of a member, and the View output window.
#pragma once

#include "pmtypes.h"
#include "pmwin.h"

#include <string>

struct ArchiveEntry;

// What the selection dialog decided: the selected members, or the one typed after "File:".
constexpr USHORT ViewChoiceSelected = 1;
constexpr USHORT ViewChoiceTyped = 2;
extern USHORT ViewChoice;

// Command 34: the selection dialog, then the View output window.
void ViewCommand();
MRESULT VDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
// Views the member named in FileIdBuffer: runs the view command with the 200-line limit and
// opens the View output window on its output.
void RunView();
void ClearEntryMarks();
// FileIdBuffer := the entry's path as the archiver printed it; empty when it does not fit.
void CopyViewPath(const ArchiveEntry* entry);
// CommandLine := PkunzipProgram " -c " ZipFileName " " FileIdBuffer, names quoted where they
// hold blanks. FALSE, and CommandLine untouched, when the line would not fit (or the member
// path did not fit FileIdBuffer): such a command is never run.
BOOL ComposeViewCommand();

// Command 29 and the Error dialog's "View command output": the View output window on the
// last command line and all of its output. 1 OK, 0 Esc.
USHORT ShowLastOutput();
MRESULT VIEWDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
void FillViewText(HWND dialog);
void AdvanceViewCursor(HWND dialog);
void SetViewTitle(HWND dialog);
// Keeps the text control filling a window about to take the placement swp.
void SizeViewText(HWND dialog, const SWP* swp);
// Puts ViewTextProc in front of the window's text control, keeping the control's procedure.
void SubclassViewText(HWND dialog);
MRESULT ViewTextProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
void UpdateCopyButton(HWND text);

// A captured line as the window shows it: valid UTF-8 as it is, each byte that is not part of
// valid UTF-8 as U+FFFD, control bytes other than tab and line ends as their control pictures
// (U+2400 plus the byte, DEL as U+2421), so that binary members show every byte readably.
std::string ReadableText(const char* text);
