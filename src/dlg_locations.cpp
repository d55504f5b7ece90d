// The Program locations dialog: the archiver and the extractor, checked and stored.
#include "dlgs.h"

#include "diag.h"
#include "globals.h"
#include "ids.h"
#include "locate.h"
#include "options.h"
#include "pmdos.h"
#include "pmwin.h"

#include <cstdio>
#include <cstring>

namespace {

const char ModuleDlg[] = "dlg";
const char NameTooLong[] = "Program name too long (at most 269 characters)";
const char FullNameTooLong[] = "The full name of %s is too long (at most 269 characters)";
// The field accepts PathBufferSize characters, one more than the buffer holds with its terminator,
// so an overlong name reaches ReadField's length check and is refused rather than silently cut.
constexpr USHORT FieldLimit = PathBufferSize;

struct ProgramField {
    USHORT Id;
    char* Program;
};
// Each entry field is paired with the global buffer it shows; InitLocations walks these pairs to
// set each field's limit and its starting text.
const ProgramField Fields[] = {
    {IDC_LOCATIONS_PKZIP, PkzipProgram},
    {IDC_LOCATIONS_PKUNZIP, PkunzipProgram},
};

void InitLocations(HWND hwnd)
{
    CenterDialog(hwnd);
    for (const ProgramField& field : Fields) {
        if (!WinSendDlgItemMsg(hwnd, field.Id, EM_SETTEXTLIMIT, MPFROMSHORT(FieldLimit), MPVOID))
            ReportPmFailure(ModuleDlg, __LINE__);
        if (!WinSetDlgItemText(hwnd, field.Id, field.Program))
            ReportPmFailure(ModuleDlg, __LINE__);
    }
}

// Always FALSE, so a caller can refuse and return in one statement.
BOOL Refuse(HWND hwnd, USHORT id, const char* text)
{
    ShowMessage(text, hwnd, MB_OK | MB_ICONEXCLAMATION);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, id));
    return FALSE;
}

// A name filling the whole field would be cut by the buffer: refused instead.
BOOL ReadField(HWND hwnd, USHORT id, char* text)
{
    if (WinQueryWindowTextLength(WinWindowFromID(hwnd, id)) >= PathBufferSize)
        return Refuse(hwnd, id, NameTooLong);
    // The buffer starts empty, so it is a terminated string even when the query copies no text.
    text[0] = '\0';
    WinQueryDlgItemText(hwnd, id, PathBufferSize, text);
    return TRUE;
}

BOOL MakeFieldAbsolute(HWND hwnd, USHORT id, char* text)
{
    if (MakeProgramNameAbsolute(text))
        return TRUE;
    // Room for the name (under PathBufferSize characters) plus the whole format, which includes
    // the "%s" it replaces, so snprintf never cuts the message.
    char message[PathBufferSize + sizeof FullNameTooLong];
    std::snprintf(message, sizeof message, FullNameTooLong, text);
    return Refuse(hwnd, id, message);
}

// Both fields are read, checked and made absolute before anything is stored; any refusal returns
// early and leaves the globals unchanged and the dialog open.
void AcceptLocations(HWND hwnd)
{
    char pkzip[PathBufferSize];
    char pkunzip[PathBufferSize];
    if (!ReadField(hwnd, IDC_LOCATIONS_PKZIP, pkzip) || !ReadField(hwnd, IDC_LOCATIONS_PKUNZIP, pkunzip))
        return;
    if (!CheckArchivers(hwnd, pkzip, pkunzip))
        return;
    if (!MakeFieldAbsolute(hwnd, IDC_LOCATIONS_PKZIP, pkzip)
        || !MakeFieldAbsolute(hwnd, IDC_LOCATIONS_PKUNZIP, pkunzip))
        return;
    // Both names came from PathBufferSize buffers and stayed within that size, so these copies
    // fit.
    CopyText(PkzipProgram, PathBufferSize, pkzip);
    CopyText(PkunzipProgram, PathBufferSize, pkunzip);
    SaveProgramLocations();
    WinDismissDlg(hwnd, 1);
}

}  // namespace

BOOL MakeProgramNameAbsolute(char* name)
{
    // A bare name such as "pkzip", or one already starting with '/', is kept as it stands; only a
    // relative name with a directory part, such as "bin/pkzip", is expanded.
    if (std::strchr(name, '/') == nullptr || name[0] == '/')
        return TRUE;
    char full[PathBufferSize];
    // Any failure of the full-name query, including a name too long for full, gives FALSE and
    // leaves name unchanged.
    if (DosQPathInfo(name, FIL_QUERYFULLNAME, reinterpret_cast<PBYTE>(full), sizeof full, 0)
        != NO_ERROR)
        return FALSE;
    return CopyText(name, PathBufferSize, full);
}

MRESULT LOCATIONDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        InitLocations(hwnd);
        break;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            AcceptLocations(hwnd);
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

USHORT ShowLocationsDialog()
{
    // 1 only after AcceptLocations has stored both names and dismissed with 1.
    return ShowProgramDialogAccepted(ClientWindow, LOCATIONDLGPROC, IDD_LOCATIONS);
}
