// The Add and Drag and Drop dialogs (one procedure for templates 500 and 300) and the Add command.
#include "dlgs.h"

#include "action.h"
#include "cmd.h"
#include "diag.h"
#include "dlg_choice.h"
#include "globals.h"
#include "ids.h"
#include "list.h"
#include "options.h"
#include "pathfit.h"
#include "pmwin.h"
#include "progress.h"
#include "validate.h"
#include "win.h"

namespace {

const char ModuleDlg[] = "dlg";
char NoFiles[] = "";
const char NamesSeparator[] = " ";
constexpr USHORT FieldLimit = PathBufferSize;
constexpr USHORT ShownDirectoryWidth = 20;

// The check boxes that go straight into the record.
struct SwitchRow {
    USHORT Id;
    USHORT OptionsRecord::*Field;
};
constexpr SwitchRow Switches[] = {
    {IDC_ADD_DELETE_ORIGINAL, &OptionsRecord::DeleteAfterAdd},
    {IDC_ADD_RECURSE, &OptionsRecord::RecurseSubdirs},
    {IDC_ADD_RECURSED_PATHS, &OptionsRecord::StoreRecursedPaths},
    {IDC_ADD_SPECIFIED_PATHS, &OptionsRecord::StoreSpecifiedPaths},
};

void SetItemText(HWND hwnd, USHORT id, const char* text)
{
    if (!WinSetDlgItemText(hwnd, id, text))
        ReportPmFailure(ModuleDlg, __LINE__);
}

void Check(HWND hwnd, USHORT id, USHORT state)
{
    WinSendDlgItemMsg(hwnd, id, BM_SETCHECK, MPFROMSHORT(state), MPVOID);
}

// Any action but add and freshen is shown, and then stored, as update.
USHORT ActionButton()
{
    switch (Options.AddAction) {
    case AddActionAdd:
        return IDC_ADD_ADD;
    case AddActionFreshen:
        return IDC_ADD_FRESHEN;
    default:
        return IDC_ADD_UPDATE;
    }
}

void ShowDirectory(HWND hwnd, BOOL shorten)
{
    char directory[PathBufferSize];
    CurrentDirectory(directory);
    BOOL shortened = shorten && ShortenPath(directory, MessageBuffer, ShownDirectoryWidth);
    SetItemText(hwnd, IDC_DROP_DIRECTORY, shortened ? MessageBuffer : directory);
}

void InitAdd(HWND hwnd, const char* text)
{
    CenterDialog(hwnd);
    if (!WinSendDlgItemMsg(hwnd, IDC_ADD_NAME, EM_SETTEXTLIMIT, MPFROMSHORT(FieldLimit), MPVOID))
        ReportPmFailure(ModuleDlg, __LINE__);
    if (DropInProgress)
        ShowDirectory(hwnd, TRUE);
    SetItemText(hwnd, IDC_ADD_NAME, text != nullptr ? text : NoFiles);
    Check(hwnd, ActionButton(), 1);
    Check(hwnd, Options.Compression == CompressionSize ? IDC_ADD_SIZE : IDC_ADD_SPEED, 1);
    for (const SwitchRow& row : Switches)
        Check(hwnd, row.Id, Options.*row.Field ? 1 : 0);
}

void AcceptAdd(HWND hwnd)
{
    USHORT valid = DropInProgress ? ValidateZipName(1, hwnd, IDC_ADD_NAME)
                                  : ValidateFileSpec(hwnd, IDC_ADD_NAME);
    if (!valid)
        return;
    Options.AddAction = IsChecked(hwnd, IDC_ADD_ADD)       ? AddActionAdd
                        : IsChecked(hwnd, IDC_ADD_FRESHEN) ? AddActionFreshen
                                                           : AddActionUpdate;
    Options.Compression = IsChecked(hwnd, IDC_ADD_SIZE) ? CompressionSize : CompressionSpeed;
    for (const SwitchRow& row : Switches)
        Options.*row.Field = IsChecked(hwnd, row.Id);
    WinDismissDlg(hwnd, 1);
}

// The chosen ZIP file goes into the field, and the directory line shows in full where the
// choice has left the current directory.
void TakeChosenZip(HWND hwnd)
{
    SetItemText(hwnd, IDC_ADD_NAME, FileIdBuffer);
    ShowDirectory(hwnd, FALSE);
}

void OpenZip(HWND hwnd)
{
    if (ShowOpenDialog(hwnd, FileIdBuffer))
        TakeChosenZip(hwnd);
}

void NewZip(HWND hwnd)
{
    if (ShowNewDialog(hwnd))
        TakeChosenZip(hwnd);
}

}  // namespace

MRESULT ADDDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        InitAdd(hwnd, static_cast<const char*>(PVOIDFROMMP(mp2)));
        break;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            AcceptAdd(hwnd);
            return MRFROMSHORT(0);
        case DID_CANCEL:
            WinDismissDlg(hwnd, 0);
            return MRFROMSHORT(0);
        case IDC_DROP_OPEN:
            OpenZip(hwnd);
            return MRFROMSHORT(0);
        case IDC_DROP_NEW:
            NewZip(hwnd);
            return MRFROMSHORT(0);
        }
        break;
    case WM_CLOSE:
        WinDismissDlg(hwnd, 0);
        return MRFROMSHORT(0);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// The command is the add command for the chosen options followed by the "Files:" text as
// typed. With no ZIP file open the command is disabled; should it come all the same, nothing
// runs, since the typed names would stand where the ZIP file belongs.
void AddFiles()
{
    if (ZipFileName[0] == '\0')
        return;
    if (!ShowProgramDialogAccepted(ClientWindow, ADDDLGPROC, IDD_ADD, NoFiles))
        return;
    if (!BuildAddCommand(ClientWindow))
        return;
    char line[PathBufferSize];
    CopyText(line, PathBufferSize, CommandLine);
    if (!AppendText(line, PathBufferSize, NamesSeparator)
        || !AppendText(line, PathBufferSize, FileIdBuffer)) {
        ReportCommandTooLong(ClientWindow);
        return;
    }
    CopyText(CommandLine, PathBufferSize, line);
    ExpectProgress(ProgressAdding, 0);
    RunPkzipCommand();
    RefreshListing();
}
