// Process-wide buffers, state words and window handles that the modules share.
#pragma once

#include "pmtypes.h"

// Every path and text buffer holds 269 characters and the terminating zero.
constexpr int PathBufferSize = 270;

extern char ZipFileName[PathBufferSize];     // the open archive; empty when none is open
extern char PkzipProgram[PathBufferSize];    // archiver for listing, adding and deleting
extern char PkunzipProgram[PathBufferSize];  // extractor for extracting and viewing
extern char ExtractTo[PathBufferSize];       // configured extraction directory
extern char CommandLine[PathBufferSize];     // the archiver command line to run next
extern char ListFileName[PathBufferSize];    // the current temporary list file
extern char FileIdBuffer[PathBufferSize];    // a file name read from a dialog
extern char MessageBuffer[PathBufferSize];   // scratch for formatted messages and paths

extern const char* ProgramDir;               // directory of the companion files, ends with '/'

// State words: zero means false.
extern USHORT ExitCode;        // result of the last command
extern USHORT ListInvalid;     // the list box shows no valid listing
extern USHORT CommandRunning;  // a command's wait loop is running
extern USHORT Busy;            // input is refused while a command and its result are pending
extern USHORT LimitOutput;     // the capture stops at 200 lines (views)

// The anchor block and the windows of the main window, set by the start-up.
extern HAB AnchorBlock;
extern HWND FrameWindow;
extern HWND ClientWindow;
extern HWND MainListBox;
extern HWND HelpInstance;

// Pointers shown over the client, set by the start-up.
extern HPOINTER WaitPointer;
extern HPOINTER ArrowPointer;
extern HPOINTER CurrentPointer;

// Copies a text into a fixed buffer; false (and the buffer untouched) when it does not fit,
// so that nothing is ever cut silently.
BOOL CopyText(char* buffer, int size, const char* text);
// Appends a text; false (and the buffer untouched) when the result would not fit.
BOOL AppendText(char* buffer, int size, const char* text);
