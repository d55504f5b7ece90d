// The archivers' exit codes explained in words.
#pragma once

#include "pmtypes.h"

// One code of a table; a null message stands for the message of the entry before it.
// A table ends with the entry whose code is 0.
struct ExitCodeEntry {
    USHORT Code;
    const char* Message;
};

extern const ExitCodeEntry PkzipExitCodes[];
extern const ExitCodeEntry PkunzipExitCodes[];

// Writes "Error %u:\n%s" or "Unknown error %d" for code into buffer (cut to size, never past it).
void FormatExitCodeText(const ExitCodeEntry* table, USHORT code, char* buffer, int size);

// Explain ExitCode in the Error dialog; only called when ExitCode is not 0.
void ReportExitCode(const ExitCodeEntry* table);
void ReportPkzipError();
void ReportPkunzipError();
// In place of the explanation when the user stopped the command: that it stopped and what
// that left; leaves the busy state, as the Error dialog does.
void ReportStopped();
