// Internal: the last failed platform call's error, kept per thread for WinGetErrorInfo.
#pragma once

#include "pmtypes.h"

// Every service that fails in a way its result shows records why here, so that the
// program's failure report can name the cause of the last failed call.
void PmSetLastError(ULONG errorId, const char* text);
void PmClearLastError();
ULONG PmLastErrorId();
const char* PmLastErrorText();   // "" when the last call succeeded
