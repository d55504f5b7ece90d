// The command thread, which starts the command processor on the output pipe and waits for it,
// and the reader thread, which turns the pipe's bytes into lines.
#include "cmd_run.h"

#include "diag.h"
#include "ids.h"
#include "pmwin.h"

#include <string>

extern HWND RunnerWindow;

namespace {

const char ModuleCmd[] = "cmd";
constexpr USHORT LineReaderNotStarted = 140;
constexpr USHORT CountedAsSuccess = 255;
constexpr USHORT ReadBlock = 4096;

// Kills the child's tree at the line limit, once the command thread knows the child.
void KillAtLimit(CommandRun* run)
{
    run->ChildKilled = 1;
    DosSemWait(&run->ChildKnown, SEM_INDEFINITE_WAIT);
    if (run->ChildStarted.load())
        CheckDos(DosKillProcess(DKP_PROCESSTREE, run->Child));
}

// A pointer and a count per block read are all that the progress window costs the reader.
void Publish(CommandRun* run, const OutputCapture& capture)
{
    std::lock_guard<std::mutex> published(run->Published);
    run->Latest = run->Lines.Cursor;
    run->LineCount = static_cast<ULONG>(capture.Count());
}

bool StartChild(CommandRun* run)
{
    PCSZ arguments[] = {run->Comspec.c_str(), "/C", run->Line, nullptr};
    PID child = 0;
    APIRET started = DosExecPgmToPipe(run->Comspec.c_str(), arguments, run->PipeWrite, &child);
    CheckDos(started);
    if (started == NO_ERROR) {
        run->Child = child;
        run->ChildStarted.store(true);
    }
    CheckDos(DosSemClear(&run->ChildKnown));
    // A WM_QUIT or a Stop that came while the child was being started could not end it yet.
    if (started == NO_ERROR && (run->Abandon.load() || run->Stopped.load()))
        DosKillProcess(DKP_PROCESSTREE, child);
    return started == NO_ERROR;
}

void WaitForChild(CommandRun* run)
{
    RESULTCODES result = {};
    PID ended = 0;
    CheckDos(DosCwait(DCWA_PROCESSTREE, DCWW_WAIT, &result, &ended, run->Child));
    run->Result = run->ChildKilled ? 0 : result.codeResult;
    if (run->Result == CountedAsSuccess)
        run->Result = 0;
}

// When the reader cannot start, nothing is started: the command counts as not run.
bool StartReader(CommandRun* run)
{
    CheckDos(DosSemSet(&run->Done));
    CheckDos(DosSemSet(&run->ChildKnown));
    TID reader = 0;
    if (DosCreateThread(ReaderThread, run, &reader) == NO_ERROR)
        return true;
    ReportInternalError(ModuleCmd, LineReaderNotStarted);
    CheckDos(DosClose(run->PipeWrite));
    CheckDos(DosClose(run->PipeRead));
    SetNotStarted(run, "The command could not be started: no thread for its output");
    return false;
}

void RunChild(CommandRun* run)
{
    APIRET piped = DosMakePipe(&run->PipeRead, &run->PipeWrite, 0);
    CheckDos(piped);
    if (piped != NO_ERROR) {
        SetNotStarted(run, "The command could not be started: no pipe for its output");
        return;
    }
    if (!StartReader(run))
        return;
    run->ChildKilled = 0;
    bool started = StartChild(run);
    // From here only the child's tree holds the write end, so the reader meets the end of
    // the output when the last of them has ended.
    CheckDos(DosClose(run->PipeWrite));
    CheckDos(DosSemWait(&run->Done, SEM_INDEFINITE_WAIT));
    // The read end is closed here, once its reader is done, so repeated commands never use
    // up the process's descriptors.
    CheckDos(DosClose(run->PipeRead));
    if (!started) {
        std::string reason = "Could not start the command processor " + run->Comspec;
        SetNotStarted(run, reason.c_str());
        return;
    }
    WaitForChild(run);
}

}  // namespace

void SetNotStarted(CommandRun* run, const char* reason)
{
    FreeOutputLines(&run->Lines);
    std::string line(reason);
    AppendOutputLine(&run->Lines, line.substr(0, OutputLineLimit).c_str());
    run->Result = CommandNotStartedCode;
}

void CommandThread(PVOID argument)
{
    MarkWorkerThread();
    auto* run = static_cast<CommandRun*>(argument);
    RunChild(run);
    run->Finished.store(true);
    // Only a wake-up call: the wait loop reads the run's own flag, so nothing here can be
    // lost or mistaken for another command's end.
    WinPostMsg(RunnerWindow, WM_COMMANDDONE, MPVOID, MPVOID);
}

void ReaderThread(PVOID argument)
{
    MarkWorkerThread();
    auto* run = static_cast<CommandRun*>(argument);
    OutputCapture capture(run->Limit, &run->Lines);
    char block[ReadBlock];
    for (;;) {
        USHORT count = 0;
        if (DosRead(run->PipeRead, block, sizeof block, &count) != NO_ERROR || count == 0) {
            capture.Finish();
            break;
        }
        bool more = capture.Feed(block, count);
        Publish(run, capture);
        if (!more) {
            KillAtLimit(run);
            break;
        }
    }
    Publish(run, capture);
    CheckDos(DosSemClear(&run->Done));
}
