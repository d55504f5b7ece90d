// Listing the open archive into the list box, and walking the selected entries.
#include "list.h"

#include "cmd.h"
#include "diag.h"
#include "globals.h"
#include "ids.h"
#include "options.h"
#include "pkerror.h"
#include "pmwin.h"
#include "progress.h"
#include "winstate.h"

namespace {

const char ModuleList[] = "list";
constexpr USHORT LineBadSortCommand = 32;
constexpr USHORT LineEmptyOnFailure = 38;
constexpr USHORT LineUpdatesOff = 47;
constexpr USHORT LineDeleteAll = 48;
constexpr USHORT LineInsertRefused = 58;
constexpr USHORT LineUpdatesOn = 60;
constexpr USHORT NothingFound = 12;
constexpr USHORT ArchiveNotFound = 13;

// List-box indices travel as 32-bit signed values: a listing may hold far more than
// 32767 lines.
LONG ListIndex(MRESULT result) { return static_cast<LONG>(LONGFROMMR(result)); }

struct SortSwitchEntry {
    USHORT Command;
    const char* Switch;
};

constexpr SortSwitchEntry SortSwitches[] = {
    {IDM_SORT_DATE, " -vrd "},
    {IDM_SORT_SIZE, " -vrs "},
    {IDM_SORT_NAME, " -vn "},
    {IDM_SORT_ORIGINAL, " -vo "},
    {IDM_SORT_EXTENSION, " -ve "},
};

// The names are quoted where they hold blanks, and a line that would not fit is not run.
BOOL ComposeListingCommand()
{
    const char* sortSwitch = SortSwitch(Options.SortCommand);
    if (sortSwitch == nullptr) {
        ReportInternalError(ModuleList, LineBadSortCommand);
        sortSwitch = " ";
    }
    CommandLine[0] = '\0';
    return AppendCommandName(CommandLine, PathBufferSize, PkzipProgram)
           && AppendText(CommandLine, PathBufferSize, sortSwitch)
           && AppendCommandName(CommandLine, PathBufferSize, ZipFileName);
}

void ShowFailedListing()
{
    if (!SHORT1FROMMR(WinSendMsg(MainListBox, LM_DELETEALL, MPVOID, MPVOID)))
        ReportPmFailure(ModuleList, LineEmptyOnFailure);
    if (ExitCode != NothingFound && ExitCode != ArchiveNotFound)
        ReportPkzipError();
    ListInvalid = 1;
}

// The list box makes line i from entry i when it shows, measures or hands out that line, so a
// listing costs no copy of its lines; entry i being line i is what ForEachSelectedEntry needs.
// A buffer too small for a whole line gets none rather than a cut one.
void MakeListBoxLine(LONG index, char* buffer, ULONG size, PVOID)
{
    const ArchiveEntry* entry = EntryAt(index);
    if (size == 0)
        return;
    buffer[0] = '\0';
    if (entry == nullptr)
        return;
    if (size >= ListLineSize) {
        FormatListBoxLine(entry, buffer);
        return;
    }
    static char line[ListLineSize];
    FormatListBoxLine(entry, line);
    CopyText(buffer, static_cast<int>(size), line);
}

void ShowListing()
{
    ParseListing();
    if (!WinEnableWindowUpdate(MainListBox, FALSE))
        ReportPmFailure(ModuleList, LineUpdatesOff);
    if (!SHORT1FROMMR(WinSendMsg(MainListBox, LM_DELETEALL, MPVOID, MPVOID)))
        ReportPmFailure(ModuleList, LineDeleteAll);
    FillListBox();
    if (!WinEnableWindowUpdate(MainListBox, TRUE))
        ReportPmFailure(ModuleList, LineUpdatesOn);
    ListInvalid = 0;
}

}  // namespace

void FillListBox()
{
    if (!PmSetListBoxLines(MainListBox, EntryCount(), MakeListBoxLine, nullptr))
        ReportInternalError(ModuleList, LineInsertRefused);
}

const char* SortSwitch(USHORT sortCommand)
{
    for (const SortSwitchEntry& entry : SortSwitches)
        if (entry.Command == sortCommand)
            return entry.Switch;
    return nullptr;
}

// A listing command that does not fit the command line is not run; the user is told, and
// the list box is left empty and invalid as after a failed listing.
void RefreshListing()
{
    if (ZipFileName[0] == '\0')
        return;
    if (ComposeListingCommand()) {
        ExpectProgress(ProgressListing, 0);
        RememberListedFile();
        RunCommand();
        if (ExitCode != 0)
            ShowFailedListing();
        else
            ShowListing();
    } else {
        ReportCommandTooLong(ClientWindow);
        WinSendMsg(MainListBox, LM_DELETEALL, MPVOID, MPVOID);
        ListInvalid = 1;
    }
    UpdateButtons();
    ClearBusy();
}

void ForEachSelectedEntry(void (*action)(ArchiveEntry* entry))
{
    EntryList.Cursor = EntryList.Head;
    LONG position = 0;
    LONG index = LIT_FIRST;
    for (;;) {
        index = ListIndex(WinSendMsg(MainListBox, LM_QUERYSELECTION, MPFROMLONG(index), MPVOID));
        if (index == LIT_NONE)
            return;
        while (position < index && EntryList.Cursor != nullptr) {
            EntryList.Cursor = EntryList.Cursor->Next;
            ++position;
        }
        if (EntryList.Cursor == nullptr)
            return;
        action(EntryList.Cursor);
    }
}
