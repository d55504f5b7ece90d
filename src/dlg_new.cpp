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

// A name in a directory that does not exist would make the change of directory fail; the
// user is told instead, and the dialog stays open.
BOOL DirectoryExists(HWND hwnd, const char* path)
{
    char directory[PathBufferSize];
    DirectoryOf(path, directory);
    HDIR handle = HDIR_SYSTEM;
    FILEFINDBUF found = {};
    USHORT count = 1;
    if (DosFindFirst(directory, &handle, FILE_DIRECTORY, &found, sizeof found, &count, 0) == NO_ERROR
        && (found.attrFile & FILE_DIRECTORY))
        return TRUE;
    char message[PathBufferSize + sizeof NoSuchDirectory];
    std::snprintf(message, sizeof message, NoSuchDirectory, directory);
    ShowMessage(message, hwnd, MB_OK | MB_ICONEXCLAMATION);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, IDC_NEW_NAME));
    return FALSE;
}

void AcceptNew(HWND hwnd)
{
    if (!ValidateZipName(1, hwnd, IDC_NEW_NAME))
        return;
    if (!QueryFullName(FileIdBuffer))
        return;
    CopyText(FileIdBuffer, PathBufferSize, MessageBuffer);
    if (!DirectoryExists(hwnd, FileIdBuffer))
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
    return ShowProgramDialog(owner, NEWDLGPROC, IDD_NEW);
}
