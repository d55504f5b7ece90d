// FILEOPENDLG, veska.so's entry point: checks the call, registers the template, runs the dialog.
#include "fileopen.h"

#include "ids.h"
#include "pmdos.h"
#include "pmwin.h"

#include <cstring>
#include <vector>

namespace {

const char DefaultTitle[] = "Open";
const char RootDirectory[] = "/";

// Asks the system for the longest path length and returns it as the result buffer size; 0 when the
// query fails, which FILEOPENDLG then reports as FDR_BADARGS.
std::size_t ResultBufferSize()
{
    USHORT size = 0;
    if (DosQSysInfo(Q_MAX_PATH_LENGTH, reinterpret_cast<PBYTE>(&size), sizeof size) != NO_ERROR)
        return 0;
    return size;
}

// The current directory, or the root when it cannot be read (it may have been removed).
std::string StartDirectory(PCSZ initial)
{
    // A given starting directory is resolved against the root, so a relative name such as "docs"
    // starts from "/" rather than from the current directory.
    if (initial != nullptr && initial[0] != '\0')
        return ResolveName(RootDirectory, initial);
    // One byte beyond the maximum path length leaves room for the terminator; size goes in as the
    // buffer's capacity.
    std::vector<char> buffer(ResultBufferSize() + 1);
    USHORT size = static_cast<USHORT>(buffer.size());
    if (DosQCurDir(0, reinterpret_cast<PBYTE>(buffer.data()), &size) != NO_ERROR)
        return RootDirectory;
    return buffer.data();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) USHORT FILEOPENDLG(
    HWND hwndParent, HWND hwndOwner, PCSZ pszTitle, PCSZ pszFilter, USHORT fsOptions,
    PFNFILEDLGHELP pfnHelp, PSZ pszFile, PUSHORT pusAction, PCSZ pszInitialDir,
    PUSHORT pusNameLength, USHORT usOpenMode, USHORT usMustExist, USHORT usAttributes,
    HMODULE hmod, ULONG ulReserved)
{
    (void)fsOptions, (void)usOpenMode, (void)usMustExist, (void)usAttributes, (void)ulReserved;
    std::size_t size = ResultBufferSize();
    if (pszFile == nullptr || pszFilter == nullptr || pszFilter[0] == '\0' || hmod == NULLHANDLE
        || size == 0)
        return FDR_BADARGS;
    if (!PmRegisterResources(hmod, FileOpenResources, FileOpenResourceCount))
        return FDR_NODIALOG;
    // The caller's buffer size travels in the state; the last three members start empty.
    FileOpenState state{pszTitle != nullptr ? pszTitle : DefaultTitle, pszFilter, pfnHelp, pszFile,
                        size, StartDirectory(pszInitialDir), {}, {}, {}};
    HWND parent = hwndParent != NULLHANDLE ? hwndParent : HWND_DESKTOP;
    // Without an owner the dialog is modal to the active window.
    HWND owner = hwndOwner != NULLHANDLE ? hwndOwner : WinQueryActiveWindow(HWND_DESKTOP);
    USHORT answer = WinDlgBox(parent, owner, FILEOPENDLGPROC, hmod, IDD_FILEOPEN, &state);
    // Runs on every outcome, before the answer is examined.
    ForgetState(&state);
    switch (answer) {
    case DID_OK:
        if (pusAction != nullptr)
            *pusAction = FDA_EXISTED;
        if (pusNameLength != nullptr)
            *pusNameLength = static_cast<USHORT>(std::strlen(pszFile));
        return FDR_CHOSEN;
    case DID_CANCEL:
        return FDR_CANCELLED;
    // Any other answer, including a failed WinDlgBox, is reported as FDR_NODIALOG.
    default:
        return FDR_NODIALOG;
    }
}
