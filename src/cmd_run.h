// One command's private state, shared by the main thread and the command's two threads.
#pragma once

#include "cmd.h"
#include "globals.h"
#include "pmdos.h"

#include <atomic>
#include <mutex>
#include <string>

// The threads write only into their own run; the main thread alone moves the finished run's
// lines and code into OutputLines and ExitCode, so no shared state is ever touched from two
// threads at once, also when a second command or a WM_QUIT arrives during the wait.
struct CommandRun {
    std::string Comspec;
    char Line[PathBufferSize];
    bool Limit;
    USHORT Action;                   // what the progress window calls the command
    ULONG Total;                     // members it works on; 0: not known
    HFILE PipeRead;
    HFILE PipeWrite;
    PID Child;
    std::atomic<bool> ChildStarted;  // Child is valid
    std::atomic<bool> Abandon;       // a WM_QUIT arrived: end the child's tree
    std::atomic<bool> Stopped;       // the user pressed Stop: end the child's tree
    RAMSEM ChildKnown;               // cleared once the start of the child has been tried
    RAMSEM Done;                     // cleared by the reader as its last action
    USHORT ChildKilled;
    OutputLineList Lines;
    // What the reader has stored so far, published after each block it reads: the last line
    // and the number of lines ended. The lines up to Latest may be read by the main thread
    // while the command runs (never the one after it, whose link the reader may be writing).
    std::mutex Published;
    OutputLine* Latest;
    ULONG LineCount;
    USHORT Result;
    std::atomic<bool> Finished;      // the command thread's last action
};

// The progress window's part in a command's wait: the timers arrive at the runner's window.
// The action and total that ExpectProgress named for this command, forgotten once taken.
void TakeExpectedProgress(USHORT* action, ULONG* total);
void BeginProgress(CommandRun* run, HWND timerWindow);
void ProgressTimer(USHORT id);
void EndProgress(CommandRun* run);
// Ends run as Stop does: the archiver is asked first and its tree ended after the grace period.
// FALSE when run is not the command the progress follows (a command run inside another).
BOOL StopRun(CommandRun* run);

void CommandThread(PVOID argument);
void ReaderThread(PVOID argument);
// The command could not be started: one line saying why and a nonzero code.
void SetNotStarted(CommandRun* run, const char* reason);
