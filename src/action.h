// The actions' command pieces: the add command line, the temporary list file of selected
// members, and the view marks.
#pragma once

#include "pmtypes.h"

// 1 from the moment WriteListFile has created the list file until DeleteListFile removed it.
extern USHORT ListFileWritten;

// CommandLine := the add, freshen or update command for the Options record, ending with the
// ZIP file. FALSE (the user told, nothing to run) when it would not fit the command line.
BOOL BuildAddCommand(HWND owner);
// ListFileName := a new name for a list file in the temporary directory.
void MakeListFileName();
// Creates the list file exclusively (mode 0600, never through an existing file or link) and
// writes one line per selected member: the path as the archiver printed it. FALSE when it
// could not be created or written in full: the user has been told (in a message box owned by
// owner), no file is left, and the caller must not run its command.
BOOL WriteListFile(HWND owner);
// The same for a drop: the dropped text, one file name per line, written as it came. FALSE
// as for WriteListFile (the message is owned by the main window). The file counts as written,
// so DeleteListFile removes it.
BOOL WriteDroppedList(const char* text);
// Removes the list file if one was written; does nothing otherwise.
void DeleteListFile();
// Marked := 1 in every entry whose list-box line is selected; other entries keep their mark.
void MarkSelectedEntries();
