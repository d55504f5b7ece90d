// The New file dialog: the name of a ZIP file to create, whose directory becomes the current one.
#include "dlgs.h"

#include "diag.h"
#include "globals.h"
#include "ids.h"
#include "pathfit.h"
#include "pmdos.h"
#include "pmwin.h"
#include "validate.h"
#include "win.h"

#include <cstdio>
#include <cstring>

namespace {

const char ModuleDlg[] = "dlg";
const char NoSuchDirectory[] = "Directory %s does not exist";
const char CannotEnter[] = "Directory %s cannot be entered: access denied";
const char CannotChange[] = "Cannot change to directory %s";
const char FullNameTooLong[] = "The full name of %s is too long (at most 269 characters)";
constexpr USHORT ShownDirectoryWidth = 30;
constexpr USHORT FieldLimit = PathBufferSize;

void InitNew(HWND hwnd)
{
    CenterDialog(hwnd);
    char directory[PathBufferSize];
    char shortened[PathBufferSize];
    CurrentDirectory(directory);
    const char* shown = ShortenPath(directory, shortened, ShownDirectoryWidth) ? shortened : directory;
    if (!WinSetDlgItemText(hwnd, IDC_NEW_DIRECTORY, shown))
        ReportPmFailure(ModuleDlg, __LINE__);
    if (!WinSendDlgItemMsg(hwnd, IDC_NEW_NAME, EM_SETTEXTLIMIT, MPFROMSHORT(FieldLimit), MPVOID))
        ReportPmFailure(ModuleDlg, __LINE__);
}

// The directory part of a fully qualified file name, as the change of directory will use it.
void DirectoryOf(const char* path, char* directory)
{
    CopyText(directory, PathBufferSize, path);
    char* separator = std::strrchr(directory, '/');
    if (separator != nullptr)
        separator[separator == directory ? 1 : 0] = '\0';
}

void Refuse(HWND hwnd, const char* format, const char* name)
{
    char message[PathBufferSize + sizeof FullNameTooLong];
    std::snprintf(message, sizeof message, format, name);
    ShowMessage(message, hwnd, MB_OK | MB_ICONEXCLAMATION);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, IDC_NEW_NAME));
}

// A full name that does not fit the buffer is refused with a message rather than leaving the
// dialog open without a word; any other failure keeps it open silently.
BOOL QualifyName(HWND hwnd)
{
    if (QueryFullName(FileIdBuffer))
        return TRUE;
    char full[PathBufferSize];
    APIRET result = DosQPathInfo(FileIdBuffer, FIL_QUERYFULLNAME, reinterpret_cast<PBYTE>(full),
                                 sizeof full, 0);
    if (result == ERROR_BUFFER_OVERFLOW || result == ERROR_FILENAME_EXCED_RANGE)
        Refuse(hwnd, FullNameTooLong, FileIdBuffer);
    return FALSE;
}

const char* WhyNotEntered(APIRET result)
{
    switch (result) {
    case ERROR_PATH_NOT_FOUND:
        return NoSuchDirectory;
    case ERROR_ACCESS_DENIED:
        return CannotEnter;
    default:
        return CannotChange;
    }
}

// The change of directory is tried while the dialog is open, so that a directory that is
// missing or cannot be entered is refused with a message instead of failing as an internal
// error; ChangeDirectory then finds the directory current already.
BOOL EnterDirectoryOf(HWND hwnd, const char* path)
{
    char directory[PathBufferSize];
    DirectoryOf(path, directory);
    APIRET result = DosChDir(directory, 0);
    if (result == NO_ERROR)
        return TRUE;
    Refuse(hwnd, WhyNotEntered(result), directory);
    return FALSE;
}

void AcceptNew(HWND hwnd)
{
    if (!ValidateZipName(1, hwnd, IDC_NEW_NAME))
        return;
    if (!QualifyName(hwnd))
        return;
    CopyText(FileIdBuffer, PathBufferSize, MessageBuffer);
    if (!EnterDirectoryOf(hwnd, FileIdBuffer))
        return;
    ChangeDirectory(FileIdBuffer);
    WinDismissDlg(hwnd, 1);
}

}  // namespace

MRESULT NEWDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        InitNew(hwnd);
        break;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            AcceptNew(hwnd);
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

USHORT ShowNewDialog(HWND owner)
{
    return ShowProgramDialogAccepted(owner, NEWDLGPROC, IDD_NEW);
}
