// The Extract dialog and the extraction command: target directory, members, and two switches.
#include "dlgs.h"

#include "action.h"
#include "cmd.h"
#include "diag.h"
#include "dlg_choice.h"
#include "globals.h"
#include "ids.h"
#include "list.h"
#include "options.h"
#include "pmwin.h"
#include "progress.h"
#include "validate.h"
#include "win.h"

#include <cstring>

namespace {

const char ModuleDlg[] = "dlg";
const char DirectoryTooLong[] = "Directory name too long (at most 269 characters)";
const char CurrentTarget[] = "./";
constexpr USHORT FieldLimit = PathBufferSize;
constexpr USHORT NotifySelected = 1;
constexpr USHORT NotifyDoubleClicked = 2;

constexpr MemberChoice ExtractChoice = {IDC_EXTRACT_SELECTED, IDC_EXTRACT_FILES, IDC_EXTRACT_SPEC};

// The members the chosen extraction works on, for its progress: the listed or the selected
// ones; a typed specification may match any number. Without pathnames the extractor says
// nothing about directory members.
ULONG ExtractTotal;

void InitExtract(HWND hwnd)
{
    CenterDialog(hwnd);
    InitMemberChoice(hwnd, ExtractChoice, ModuleDlg);
    if (!Options.ExtractToSpecified)
        CurrentDirectory(ExtractTo);
    if (!WinSendDlgItemMsg(hwnd, IDC_EXTRACT_TO, EM_SETTEXTLIMIT, MPFROMSHORT(FieldLimit), MPVOID))
        ReportPmFailure(ModuleDlg, __LINE__);
    if (!WinSetDlgItemText(hwnd, IDC_EXTRACT_TO, ExtractTo))
        ReportPmFailure(ModuleDlg, __LINE__);
    WinSendDlgItemMsg(hwnd, IDC_EXTRACT_NEWER, BM_SETCHECK, MPFROMSHORT(Options.OverlayNewerOnly), MPVOID);
    WinSendDlgItemMsg(hwnd, IDC_EXTRACT_PATHNAMES, BM_SETCHECK, MPFROMSHORT(Options.UsePathnames), MPVOID);
}

// A target longer than the buffer would name another directory if cut: it is refused.
BOOL ReadTarget(HWND hwnd)
{
    HWND field = WinWindowFromID(hwnd, IDC_EXTRACT_TO);
    if (WinQueryWindowTextLength(field) >= PathBufferSize) {
        ShowMessage(DirectoryTooLong, hwnd, MB_OK | MB_ICONEXCLAMATION);
        WinSetFocus(HWND_DESKTOP, field);
        return FALSE;
    }
    WinQueryDlgItemText(hwnd, IDC_EXTRACT_TO, PathBufferSize, ExtractTo);
    return TRUE;
}

// The extractor takes its output directory from an argument that ends with '/'; the empty
// target of an empty field is the current directory.
BOOL AppendTarget(char* line)
{
    if (ExtractTo[0] == '\0')
        return AppendText(line, PathBufferSize, CurrentTarget);
    char target[PathBufferSize + 1];
    std::strcpy(target, ExtractTo);
    if (target[std::strlen(target) - 1] != '/')
        std::strcat(target, "/");
    return AppendCommandName(line, PathBufferSize, target);
}

// The member part: "@" and the list file, the typed text as it stands, or nothing at all.
BOOL ComposeExtractCommand(const char* members, BOOL listFile)
{
    char line[PathBufferSize] = "";
    BOOL fits = AppendCommandName(line, PathBufferSize, PkunzipProgram)
                && AppendText(line, PathBufferSize, " ")
                && (!Options.UsePathnames || AppendText(line, PathBufferSize, "-d "))
                && (!Options.OverlayNewerOnly || AppendText(line, PathBufferSize, "-n "))
                && AppendText(line, PathBufferSize, "-o ")
                && AppendCommandName(line, PathBufferSize, ZipFileName)
                && AppendText(line, PathBufferSize, " ") && AppendTarget(line)
                && AppendText(line, PathBufferSize, " ");
    if (fits && listFile)
        fits = AppendText(line, PathBufferSize, "@") && AppendCommandName(line, PathBufferSize, members);
    else if (fits)
        fits = AppendText(line, PathBufferSize, members);
    return fits && CopyText(CommandLine, PathBufferSize, line);
}

void AcceptExtract(HWND hwnd)
{
    if (!ReadTarget(hwnd))
        return;
    Options.OverlayNewerOnly = IsChecked(hwnd, IDC_EXTRACT_NEWER);
    Options.UsePathnames = IsChecked(hwnd, IDC_EXTRACT_PATHNAMES);
    BOOL listFile = IsChecked(hwnd, IDC_EXTRACT_SELECTED);
    ExtractTotal = IsChecked(hwnd, IDC_EXTRACT_FILES)
                       ? 0
                       : CountListedMembers(listFile, Options.UsePathnames);
    const char* members = "";
    if (listFile) {
        if (!WriteListFile(hwnd))
            return;
        members = ListFileName;
    } else if (IsChecked(hwnd, IDC_EXTRACT_FILES)) {
        if (!ValidateFileSpec(hwnd, IDC_EXTRACT_SPEC))
            return;
        members = FileIdBuffer;
    }
    if (!ComposeExtractCommand(members, listFile)) {
        DeleteListFile();
        ReportCommandTooLong(hwnd);
        return;
    }
    WinDismissDlg(hwnd, 1);
}

}  // namespace

MRESULT EXTRACTDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        InitExtract(hwnd);
        break;
    case WM_CONTROL:
        if (SHORT2FROMMP(mp1) == NotifySelected || SHORT2FROMMP(mp1) == NotifyDoubleClicked)
            FollowMemberChoice(hwnd, ExtractChoice, ModuleDlg);
        break;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            AcceptExtract(hwnd);
            return MRFROMSHORT(0);
        case DID_CANCEL:
            WinDismissDlg(hwnd, 0);
            return MRFROMSHORT(0);
        }
        break;
    case WM_CLOSE:
        WinDismissDlg(hwnd, 0);
        return MRFROMSHORT(0);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

void ExtractMembers()
{
    if (!ShowProgramDialogAccepted(ClientWindow, EXTRACTDLGPROC, IDD_EXTRACT))
        return;
    if (!ListingStillCurrent()) {
        DeleteListFile();
        return;
    }
    ExpectProgress(ProgressExtracting, ExtractTotal);
    RunPkunzipCommand();
    DeleteListFile();
}
