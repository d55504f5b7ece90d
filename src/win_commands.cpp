// The main window's command table: every menu item, accelerator and push button by command id.
#include "win.h"

#include "diag.h"
#include "dlgs.h"
#include "globals.h"
#include "ids.h"
#include "list.h"
#include "options.h"
#include "pmhelp.h"
#include "view.h"
#include "winstate.h"

namespace {

const char ModuleWin[] = "win";
const char NoArchiveTitle[] = "VESKA";
constexpr USHORT LineCloseTitle = 235;
constexpr USHORT LineCloseDeleteAll = 236;
constexpr USHORT LineSelectUpdatesOff = 245;
constexpr USHORT LineSelectUpdatesOn = 251;

void NewZip()
{
    if (!ShowNewDialog(ClientWindow))
        return;
    CopyText(ZipFileName, PathBufferSize, FileIdBuffer);
    UpdateTitle();
    RefreshListing();
}

void OpenZip()
{
    if (!ShowOpenDialog(ClientWindow, ZipFileName))
        return;
    UpdateTitle();
    RefreshListing();
}

void CloseZip()
{
    ZipFileName[0] = '\0';
    ListInvalid = 1;
    if (!WinSetWindowText(FrameWindow, NoArchiveTitle))
        ReportPmFailure(ModuleWin, LineCloseTitle);
    if (!SHORT1FROMMR(WinSendMsg(MainListBox, LM_DELETEALL, MPVOID, MPVOID)))
        ReportPmFailure(ModuleWin, LineCloseDeleteAll);
    UpdateButtons();
}

// Every line, drawn once at the end. The list box selects the whole range in one step, as
// one LM_SELECTITEM per line would, without 100,000 messages for a long listing.
void SelectEveryLine(BOOL select)
{
    LONG count = SLONGFROMMR(WinSendMsg(MainListBox, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
    if (!WinEnableWindowUpdate(MainListBox, FALSE))
        ReportPmFailure(ModuleWin, LineSelectUpdatesOff);
    PmSelectListBoxRange(MainListBox, 0, count - 1, select);
    if (!WinEnableWindowUpdate(MainListBox, TRUE))
        ReportPmFailure(ModuleWin, LineSelectUpdatesOn);
}

void SelectAll() { SelectEveryLine(TRUE); }
void DeselectAll() { SelectEveryLine(FALSE); }

// The sort order takes effect at once; it is stored with the other settings.
void SortBy(USHORT command)
{
    SetMenuItemChecked(Options.SortCommand, FALSE);
    Options.SortCommand = command;
    SetMenuItemChecked(command, TRUE);
    RefreshListing();
}

void AskHelp(USHORT request)
{
    WinSendMsg(HelpInstance, request, MPVOID, MPVOID);
}

struct CommandEntry {
    USHORT Id;
    void (*Action)();
};

// Extract, View and View last output leave the busy state afterwards whatever happened; Add
// and Delete refresh the listing, which leaves it.
const CommandEntry Commands[] = {
    {IDM_NEW_ZIP, NewZip},
    {IDM_OPEN_ZIP, OpenZip},
    {IDM_CLOSE_ZIP, CloseZip},
    {IDM_SELECT_ALL, SelectAll},
    {IDM_DESELECT_ALL, DeselectAll},
    {IDM_ABOUT, ShowAboutDialog},
    {IDM_ADD, AddFiles},
    {IDM_DELETE, DeleteMembers},
    {IDM_EXTRACT, [] { ExtractMembers(); ClearBusy(); }},
    {IDM_VIEW, [] { ViewCommand(); ClearBusy(); }},
    {IDM_CONFIGURATION, ShowConfigDialog},
    {IDM_DEFAULTS, ShowDefaultsDialog},
    {IDM_INSTALL, ShowInstallDialog},
    {IDM_PROGRAM_LOCATIONS, [] { ShowLocationsDialog(); }},
    {IDM_VIEW_LAST_OUTPUT, [] { ShowLastOutput(); ClearBusy(); }},
    {IDM_HELP_FOR_VESKA, [] { AskHelp(HM_EXT_HELP); }},
    {IDM_HELP_FOR_HELP, [] { AskHelp(HM_DISPLAY_HELP); }},
    {IDM_KEYS_HELP, [] { AskHelp(HM_KEYS_HELP); }},
    {IDM_HELP_INDEX, [] { AskHelp(HM_HELP_INDEX); }},
};

constexpr USHORT SortCommands[] = {
    IDM_SORT_DATE, IDM_SORT_SIZE, IDM_SORT_NAME, IDM_SORT_ORIGINAL, IDM_SORT_EXTENSION,
};

}  // namespace

BOOL ExecuteCommand(USHORT id)
{
    for (USHORT sort : SortCommands)
        if (sort == id) {
            SortBy(id);
            return TRUE;
        }
    for (const CommandEntry& command : Commands)
        if (command.Id == id) {
            command.Action();
            return TRUE;
        }
    return FALSE;
}
