// One command's private state, shared by the main thread and the command's two threads.
#pragma once

#include "cmd.h"
#include "globals.h"
#include "pmdos.h"

#include <atomic>
#include <string>

// The threads write only into their own run; the main thread alone moves the finished run's
// lines and code into OutputLines and ExitCode, so no shared state is ever touched from two
// threads at once, also when a second command or a WM_QUIT arrives during the wait.
struct CommandRun {
    std::string Comspec;
    char Line[PathBufferSize];
    bool Limit;
    HFILE PipeRead;
    HFILE PipeWrite;
    PID Child;
    std::atomic<bool> ChildStarted;  // Child is valid
    std::atomic<bool> Abandon;       // a WM_QUIT arrived: end the child's tree
    RAMSEM ChildKnown;               // cleared once the start of the child has been tried
    RAMSEM Done;                     // cleared by the reader as its last action
    USHORT ChildKilled;
    OutputLineList Lines;
    USHORT Result;
    std::atomic<bool> Finished;      // the command thread's last action
};

void CommandThread(PVOID argument);
void ReaderThread(PVOID argument);
// The command could not be started: one line saying why and a nonzero code.
void SetNotStarted(CommandRun* run, const char* reason);
