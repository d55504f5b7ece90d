// Finding the program's own directory and the archiver programs, and checking named ones.
#pragma once

#include "pmtypes.h"

// Results of the checks.
constexpr USHORT ArchiverUsable = 0;
constexpr USHORT ArchiverNotFound = 1;
constexpr USHORT ArchiverCannotRun = 2;

void FindProgramDir();
USHORT FindArchivers();
USHORT TryArchiver(const char* name);
USHORT CheckArchiverFile(const char* name);
USHORT CheckArchiverEntry(HWND owner, const char* name);
USHORT CheckArchivers(HWND owner, const char* first, const char* second);
