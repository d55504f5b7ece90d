// Reporting, recording and surviving failures: the log, the trace, message boxes, the
// internal-error prompt and the checks that lead to it.
#pragma once

#include "pmtypes.h"

constexpr int TraceTextLimit = 270;     // characters a traced text is meant to hold
constexpr int InternalErrorSize = 540;  // the internal-error prompt with its terminating zero

void OpenLog();
void CloseLog();
void Trace(const char* text);
void InitAuxTrace();
void WriteAuxTrace(const char* text);
void FatalPopup(const char* text);
USHORT ShowMessage(const char* text, HWND owner, USHORT style);
USHORT ReportInternalError(const char* module, USHORT line);
USHORT ReportPmFailure(const char* module, USHORT line);
void CheckDos(APIRET code);
void* CheckAlloc(void* pointer);

// Formats the internal-error prompt for module, line and the last error's text into
// prompt (InternalErrorSize bytes); the last error's text is cut where it would not fit,
// the question at the end never is.
void FormatInternalError(const char* module, USHORT line, const char* lastError, char* prompt);
// The log's path: $XDG_STATE_HOME/veska/veska.log, or ~/.local/state/veska/veska.log.
BOOL LogFilePath(char* path, int size);

// The runner's threads call this first: a report from such a thread shows its prompt on the
// main thread, which owns every window, and the thread waits for the answer.
void MarkWorkerThread();
// Made on the main thread before any worker thread starts: the window that shows the
// workers' prompts.
void PrepareWorkerReports();
