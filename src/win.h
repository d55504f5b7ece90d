// The application shell: start-up, the message loop and shutdown, the main client window and its helpers, help.
#pragma once

#include "pmtypes.h"
#include "pmwin.h"

// Layout units: the client's default font, in pixels.
extern SHORT CharWidth;
extern SHORT CharHeight;
// Set by "/icon" until the window is first restored or maximized.
extern USHORT StartAsIcon;
// The frame is minimized.
extern USHORT Minimized;
// Set once the start-up has completed, cleared by Shutdown: settings are saved only meanwhile.
extern USHORT StartUpComplete;

// The program entry: the start-up, the message loop and the orderly end; the exit code.
int VeskaMain(int argc, char** argv);
// The start-up in its fixed order. 1: the message loop may run. 0: the start-up was refused
// and Shutdown has already ended everything.
USHORT StartUp(int argc, char** argv);
// Runs until WM_QUIT, passing each message through the busy input filter.
void MessageLoop();
// The busy input filter: while Busy is set, input is refused; everything else is dispatched.
void FilterAndDispatch(QMSG* message);
// Closes the log, destroys help, the frame and the queue; returns the exit code 0.
int Shutdown();

void PlaceFrame();
// Replaces the default placement by the stored one when the profile allows it.
void LoadPlacement(SWP* placement);

MRESULT CLIENTWNDPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
// The command table: TRUE when the id is one of the main window's commands.
BOOL ExecuteCommand(USHORT id);

void CreateButtons();
void CreateListBox();
void SizeListBox();
void SetListFont(HWND window);
void UpdateTitle();

// TRUE while a dialog or message box owned by window, the frame or the client is open.
BOOL OwnedWindowOpen(HWND window);
BOOL AnySelected();
// MessageBuffer := the selected member's path in the archive, or empty when none is selected.
void SelectedEntryPath();
// The index of the selected line as a single-selection list box reports it: the current line
// when it is selected, else the first selected one; LIT_NONE when none is.
LONG QuerySingleSelection(const char* module, USHORT lineOff, USHORT lineOn);
// buffer (PathBufferSize bytes) := the archive path of entry index; empty when it does not fit.
void CopyEntryPath(LONG index, char* buffer);
// The current directory into buffer (PathBufferSize bytes); empty when it does not fit.
void CurrentDirectory(char* buffer);
// MessageBuffer := the absolute, normalised form of path (which need not exist).
BOOL QueryFullName(const char* path);
// Makes the directory of a fully qualified file path the current one.
void ChangeDirectory(const char* path);

// Creates the help instance and ties it to the frame; FALSE: the program must not start.
BOOL CreateHelp();
// The client's answers to the help manager's questions.
MRESULT HelpMessage(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
