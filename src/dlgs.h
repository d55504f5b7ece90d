// The New and Open dialogs with the file-open library, the Configuration, Defaults and Program
// locations dialogs, the first run's Introduction and Installation, and the About box.
#pragma once

#include "dlg.h"
#include "pmtypes.h"

// Shows a dialog of the program's own resources, owned by owner, with its creation data; its
// dismissal value, or 0 (after an internal-error report) when the dialog could not be made.
USHORT ShowProgramDialog(HWND owner, PFNWP procedure, USHORT id, PVOID create = nullptr);
// 1 when the dialog was accepted (dismissed with 1), else 0: a dialog ended because the
// application is closing (WM_QUIT during its loop) answers DID_CANCEL and counts as cancelled.
USHORT ShowProgramDialogAccepted(HWND owner, PFNWP procedure, USHORT id, PVOID create = nullptr);

// The file-open library veska.so in ProgramDir: loaded once at start-up; a failure ends the
// process with exit code 1.
void LoadFileDialogLibrary();
// 1: a file was chosen and its name is in result (PathBufferSize bytes); 0: nothing chosen.
USHORT ShowOpenDialog(HWND owner, char* result);

// 1: a name was accepted, fully qualified in FileIdBuffer, and its directory is now the
// current one; 0: cancelled.
USHORT ShowNewDialog(HWND owner);
MRESULT NEWDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

// Add: the Add dialog (500), then the archiver with the typed files and a new listing.
void AddFiles();
// A drop: the Drag and Drop dialog (300), then the archiver with the dropped names (a '\n'
// separated text of full paths) in a list file, and the chosen ZIP file listed.
void AddDroppedFiles(const char* text);
// One procedure for both dialogs; DropInProgress tells them apart.
MRESULT ADDDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
// 1 exactly while AddDroppedFiles runs.
extern USHORT DropInProgress;

// Extract: the dialog, then the extractor; the listing stays as it is.
void ExtractMembers();
MRESULT EXTRACTDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
// Delete: the dialog, then the archiver and a new listing.
void DeleteMembers();
MRESULT DELETEDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

void ShowConfigDialog();
MRESULT CONFIGDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
void ShowDefaultsDialog();
MRESULT DEFAULTSDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
// 1: the two programs were checked and stored; 0: cancelled.
USHORT ShowLocationsDialog();
MRESULT LOCATIONDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
// A program name holding a '/' but relative is made absolute in place, since New and drops
// change the current directory; false when the absolute name would not fit PathBufferSize.
BOOL MakeProgramNameAbsolute(char* name);

// ShowIntroDialog and ShowInstallDialog are declared with the engine's dialogs (dlg.h).
MRESULT INTRODLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
MRESULT INSTALLDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
void InstallIntoDesktop(HWND owner);
// Puts a text into a multi-line field; a text that does not go in is reported as a failed
// window call at line of the caller.
void InsertFieldText(HWND hwnd, USHORT id, const char* text, USHORT line);

void ShowAboutDialog();
MRESULT ABOUTDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

// Texts of the first run's dialogs, as they go into their multi-line fields.
extern const char IntroText[];
extern const char InstallText[];
