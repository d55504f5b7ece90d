// Running one command line: the wait with the busy input filter, and the archiver wrappers.
#include "cmd_run.h"

#include "diag.h"
#include "ids.h"
#include "pkerror.h"
#include "progress.h"
#include "pmwin.h"
#include "winstate.h"

#include <cstring>
#include <initializer_list>

HWND RunnerWindow;
USHORT QuitReceived;

namespace {

const char ModuleCmd[] = "cmd";
const char RunnerClass[] = "VeskaCommands";
const char NoCommandProcessor[] = "Command processor not found";
const char ClosingReason[] = "The command was not run: VESKA is closing";
constexpr USHORT LineAlreadyRunning = 50;
constexpr USHORT LineThreadNotStarted = 55;
constexpr USHORT LineWaitPointer = 69;
constexpr USHORT LineActivateFrame = 82;

int ActiveRuns;
// A finished run is freed only when the next one is published, so that its threads have
// long returned from their last calls on it.
CommandRun* PublishedRun;

// Completion notices that other loops dispatch need no work: each wait reads its own run.
// The progress window's timers tick here, where no window of its own need exist yet.
MRESULT RUNNERWNDPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_COMMANDDONE:
        return MRFROMSHORT(0);
    case WM_TIMER:
        ProgressTimer(SHORT1FROMMP(mp1));
        return MRFROMSHORT(0);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void PrepareRunnerWindow()
{
    PrepareWorkerReports();
    if (RunnerWindow != NULLHANDLE && WinIsWindow(AnchorBlock, RunnerWindow))
        return;
    WinRegisterClass(AnchorBlock, RunnerClass, RUNNERWNDPROC, 0, 0);
    RunnerWindow = WinCreateWindow(HWND_OBJECT, RunnerClass, "", 0, 0, 0, 0, 0, NULLHANDLE,
                                   HWND_BOTTOM, 0, nullptr, nullptr);
}

void ReleaseRun(CommandRun* run)
{
    if (run == nullptr)
        return;
    for (RAMSEM* semaphore : {&run->Done, &run->ChildKnown})
        if (*semaphore != 0)
            DosCloseSem(semaphore);
    FreeOutputLines(&run->Lines);
    delete run;
}

// Makes a finished run's lines and code the last command's result.
void Publish(CommandRun* run)
{
    FreeOutputLines(&OutputLines);
    OutputLines.Head = run->Lines.Head;
    OutputLines.Cursor = run->Lines.Cursor;
    run->Lines = OutputLineList{};
    ExitCode = run->Result;
    // A Stop that came as the command was ending anyway changes nothing: it did its work.
    BOOL stopped = (run->Stopped.load() && run->Result != 0) || run->Result == ArchiverStoppedCode;
    CommandStopped = stopped ? run->Action : 0;
    ReleaseRun(PublishedRun);
    PublishedRun = run;
}

void PublishNotStarted(const char* reason)
{
    auto* run = new CommandRun{};
    SetNotStarted(run, reason);
    Publish(run);
}

// A WM_QUIT during a command: the user is leaving, so the command is ended as Stop ends it.
// The archivers leave an archive whole even when killed, but only a requested end lets them
// remove the temporary file of a new archive (as large as the archive). The threads still
// finish on their own while the loop goes on answering their reports and the grace timer;
// afterwards the quit is posted again for the program's own loop.
void AbandonRun(CommandRun* run)
{
    QuitReceived = 1;
    run->Abandon.store(true);
    if (run->ChildStarted.load() && !StopRun(run))
        DosKillProcess(DKP_PROCESSTREE, run->Child);
}

void WaitForRun(CommandRun* run)
{
    QMSG message = {};
    while (!run->Finished.load()) {
        if (!WinGetMsg(AnchorBlock, &message, NULLHANDLE, 0, 0)) {
            if (!run->Abandon.load())
                AbandonRun(run);
            continue;
        }
        if (message.msg != WM_COMMANDDONE)
            ApplyBusyFilter(&message, {ModuleCmd, LineWaitPointer, LineActivateFrame});
    }
    if (run->Abandon.load())
        WinPostMsg(NULLHANDLE, WM_QUIT, MPVOID, MPVOID);
}

CommandRun* NewRun(const char* comspec, USHORT action, ULONG total)
{
    auto* run = new CommandRun{};
    run->Action = action;
    run->Total = total;
    run->Comspec = comspec;
    std::memcpy(run->Line, CommandLine, sizeof run->Line);
    run->Line[PathBufferSize - 1] = '\0';
    run->Limit = LimitOutput != 0;
    return run;
}

}  // namespace

void RunCommand()
{
    USHORT action = 0;
    ULONG total = 0;
    TakeExpectedProgress(&action, &total);
    if (QuitReceived) {
        PublishNotStarted(ClosingReason);
        return;
    }
    PCSZ comspec = nullptr;
    if (DosScanEnv("COMSPEC", &comspec) != NO_ERROR || comspec == nullptr) {
        ShowMessage(NoCommandProcessor, HWND_DESKTOP, 0);
        PublishNotStarted(NoCommandProcessor);
        return;
    }
    // A second command reached through a message dispatched during the wait runs on a run of
    // its own, so going on after the report is safe.
    if (CommandRunning)
        ReportInternalError(ModuleCmd, LineAlreadyRunning);
    ++ActiveRuns;
    CommandRunning = 1;
    Trace(CommandLine);
    PrepareRunnerWindow();
    CommandRun* run = NewRun(comspec, action, total);
    TID thread = 0;
    // A command thread that cannot start would leave the wait without an end: after the
    // report the command counts as not run, with a nonzero code and the reason as its output.
    if (DosCreateThread(CommandThread, run, &thread) != NO_ERROR) {
        ReportInternalError(ModuleCmd, LineThreadNotStarted);
        SetNotStarted(run, "The command could not be started: no thread to run it");
    } else {
        BeginProgress(run, RunnerWindow);
        WaitForRun(run);
        EndProgress(run);
    }
    Publish(run);
    CommandRunning = --ActiveRuns > 0;
}

void RunPkzipCommand()
{
    SetBusy();
    RunCommand();
    if (ExitCode != 0)
        ReportPkzipError();
}

void RunPkunzipCommand()
{
    SetBusy();
    RunCommand();
    if (ExitCode != 0)
        ReportPkunzipError();
}
