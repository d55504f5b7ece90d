// A command's progress during its wait: the window after half a second, refreshed from the lines the reader has published, and Stop.
#include "cmd_run.h"

#include "diag.h"
#include "ids.h"
#include "list.h"
#include "pmwin.h"
#include "progress.h"

USHORT CommandStopped;

namespace {

const char ModuleCmd[] = "cmd";
// Commands shorter than this show no window at all, so that nothing flashes.
constexpr ULONG ShowDelay = 500;
constexpr ULONG RefreshInterval = 200;
// The archiver's time to remove its temporary files and exit once asked to end.
constexpr ULONG StopGrace = 2000;

USHORT ExpectedAction = ProgressRunning;
ULONG ExpectedTotal = 0;

// One command's progress; a command run while another waits (which only a fault could lead
// to) shows none of its own.
struct ProgressState {
    CommandRun* Run;
    HWND TimerWindow;
    HWND Window;
    USHORT Timer;         // this command's progress timer
    ProgressScan Scan;
    OutputLine* Seen;     // the last line scanned
    BOOL Refused;         // the window could not be made: the command goes on without it
};
ProgressState Progress;
USHORT LastTimer = TID_PROGRESS_ALTERNATE;

ULONG CountedMembers;
BOOL CountDirectories;

void CountMember(ArchiveEntry* entry)
{
    if (CountDirectories || entry->Name[0] != '\0')
        ++CountedMembers;
}

// The lines up to the one the reader last published, read on this thread while the reader
// goes on: never the line after that one, whose link the reader may be writing. Lines are
// freed during a run only when its child could not be started.
void CatchUp()
{
    CommandRun* run = Progress.Run;
    OutputLine* latest = nullptr;
    ULONG lines = 0;
    {
        std::lock_guard<std::mutex> published(run->Published);
        latest = run->Latest;
        lines = run->LineCount;
    }
    if (latest == nullptr || !run->ChildStarted.load())
        return;
    if (latest != Progress.Seen && Progress.Scan.HeaderLines == 0) {
        OutputLine* first = Progress.Seen != nullptr ? Progress.Seen->Next : run->Lines.Head;
        ScanProgressLines(&Progress.Scan, first, latest);
    }
    CountListingLines(&Progress.Scan, latest->Text, lines);
    Progress.Seen = latest;
}

void StartTimer(USHORT id, ULONG interval)
{
    if (!WinStartTimer(AnchorBlock, Progress.TimerWindow, id, interval))
        ReportPmFailure(ModuleCmd, __LINE__);
}

void StopTimer(USHORT id)
{
    if (!WinStopTimer(AnchorBlock, Progress.TimerWindow, id))
        ReportPmFailure(ModuleCmd, __LINE__);
}

void RefreshProgress()
{
    if (Progress.Refused)
        return;
    CatchUp();
    CommandRun* run = Progress.Run;
    if (Progress.Window == NULLHANDLE) {
        Progress.Window = OpenProgressWindow(run->Action, run->Total);
        if (Progress.Window == NULLHANDLE) {
            Progress.Refused = TRUE;
            ReportPmFailure(ModuleCmd, __LINE__);
            return;
        }
        StartTimer(Progress.Timer, RefreshInterval);
    }
    ShowProgress(Progress.Window, Progress.Scan, run->Total, run->Stopped.load());
}

// The archiver has had its time to tidy up: what still runs of the command ends now, as at
// WM_QUIT. The timer repeats, so a child that was still being started is caught too; a tick
// left over from an earlier command finds this one not stopped.
void EndStoppedCommand()
{
    CommandRun* run = Progress.Run;
    if (run->Stopped.load() && run->ChildStarted.load() && !run->Finished.load())
        DosKillProcess(DKP_PROCESSTREE, run->Child);
}

}  // namespace

void ExpectProgress(USHORT action, ULONG total)
{
    ExpectedAction = action;
    ExpectedTotal = total;
}

void TakeExpectedProgress(USHORT* action, ULONG* total)
{
    *action = ExpectedAction;
    *total = ExpectedTotal;
    ExpectedAction = ProgressRunning;
    ExpectedTotal = 0;
}

ULONG CountListedMembers(BOOL selectedOnly, BOOL withDirectories)
{
    CountedMembers = 0;
    CountDirectories = withDirectories;
    if (selectedOnly)
        ForEachSelectedEntry(CountMember);
    else
        for (ArchiveEntry* entry = EntryList.Head; entry != nullptr; entry = entry->Next)
            CountMember(entry);
    return CountedMembers;
}

HWND ProgressWindow() { return Progress.Window; }

BOOL ForProgressWindow(HWND hwnd)
{
    return Progress.Window != NULLHANDLE
           && (hwnd == Progress.Window || WinQueryWindow(hwnd, QW_PARENT) == Progress.Window);
}

void BeginProgress(CommandRun* run, HWND timerWindow)
{
    if (Progress.Run != nullptr)
        return;
    LastTimer = LastTimer == TID_PROGRESS ? TID_PROGRESS_ALTERNATE : TID_PROGRESS;
    Progress = ProgressState{run, timerWindow, NULLHANDLE, LastTimer, {}, nullptr, FALSE};
    StartProgressScan(&Progress.Scan, run->Action);
    StartTimer(Progress.Timer, ShowDelay);
}

void ProgressTimer(USHORT id)
{
    if (Progress.Run == nullptr)
        return;
    if (id == Progress.Timer)
        RefreshProgress();
    else if (id == TID_STOP_GRACE)
        EndStoppedCommand();
}

// The signal may find the child already ended: then there is nothing left to ask.
void StopCommand()
{
    CommandRun* run = Progress.Run;
    if (run == nullptr || run->Stopped.load())
        return;
    run->Stopped.store(true);
    if (run->ChildStarted.load())
        DosSendSignal(run->Child, SIG_KILLPROCESS);
    StartTimer(TID_STOP_GRACE, StopGrace);
    if (Progress.Window != NULLHANDLE)
        ShowProgress(Progress.Window, Progress.Scan, run->Total, TRUE);
}

BOOL StopRun(CommandRun* run)
{
    if (Progress.Run != run)
        return FALSE;
    StopCommand();
    return TRUE;
}

void EndProgress(CommandRun* run)
{
    if (Progress.Run != run)
        return;
    StopTimer(Progress.Timer);
    if (run->Stopped.load())
        StopTimer(TID_STOP_GRACE);
    if (Progress.Window != NULLHANDLE)
        CloseProgressWindow(Progress.Window);
    Progress = ProgressState{};
}
