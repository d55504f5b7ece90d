// Internal helpers shared by the control-program services: errno translation and the program's own path.
#pragma once

#include "pmdos.h"

#include <string>
#include <vector>

// The return code that stands for a failed system call's errno.
APIRET DosErrorFromErrno(int err);

// The real path of the running executable (/proc/self/exe); empty if it cannot be read.
std::string DosExecutablePath();

// Copies text with its terminating zero into buf; ERROR_BUFFER_OVERFLOW (buf untouched) when it
// does not fit in cb bytes.
APIRET DosCopyOut(const std::string& text, PBYTE buf, ULONG cb);

// The absolute directories of a colon-separated list ($PATH, $XDG_DATA_DIRS) in their order;
// empty and relative entries, which would depend on the current directory, are left out.
std::vector<std::string> DosAbsoluteEntries(const std::string& list);
