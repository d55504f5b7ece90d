// The file-open library veska.so: loading it at start-up and showing its Open dialog.
#include "dlgs.h"

#include "../companion/fileopendlg.h"
#include "diag.h"
#include "globals.h"
#include "pmdos.h"
#include "pmwin.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char ModuleDlg[] = "dlg";
const char LibraryName[] = "veska.so";
// Without a program directory the library is looked for in the current directory, as the
// other companion files are; a bare name would make the loader search the system's.
const char LibraryHere[] = "./veska.so";
const char EntryName[] = "FILEOPENDLG";
const char OpenFilter[] = "*.ZIP";
const char LoadFailed[] = "Error loading ";
const char EntryMissing[] = "Could not procedure names from ";
const char DialogFailed[] = "Internal error in FileOpenDlg procedure.";
const char NameTooLong[] = "The name of the chosen file is too long (at most 269 characters):\n";
constexpr USHORT FailNameSize = 128;
// The documented call's open mode, "the file must exist" and attribute arguments.
constexpr USHORT OpenModeNone = 0;
constexpr USHORT OpenMustExist = 1;
constexpr USHORT OpenAttributes = 0x0020;

HMODULE LibraryModule;
PFNFILEOPENDLG FileOpenDlg;

[[noreturn]] void FailLoading(const char* what, const char* path)
{
    std::string text = std::string(what) + path;
    CopyText(MessageBuffer, PathBufferSize, text.c_str());
    FatalPopup(text.c_str());
    DosExit(EXIT_PROCESS, 1);
}

// The caller's buffer takes the name whole or not at all.
USHORT CopyChosenName(HWND owner, char* result, const char* chosen)
{
    if (CopyText(result, PathBufferSize, chosen))
        return 1;
    std::string text = std::string(NameTooLong) + chosen;
    ShowMessage(text.c_str(), owner, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

}  // namespace

void LoadFileDialogLibrary()
{
    std::string path = ProgramDir[0] == '\0' ? LibraryHere : std::string(ProgramDir) + LibraryName;
    char failName[FailNameSize] = "";
    if (DosLoadModule(failName, sizeof failName, path.c_str(), &LibraryModule) != NO_ERROR)
        FailLoading(LoadFailed, path.c_str());
    PFN entry = nullptr;
    if (DosGetProcAddr(LibraryModule, EntryName, &entry) != NO_ERROR)
        FailLoading(EntryMissing, path.c_str());
    FileOpenDlg = reinterpret_cast<PFNFILEOPENDLG>(entry);
}

USHORT ShowOpenDialog(HWND owner, char* result)
{
    if (FileOpenDlg == nullptr) {
        ReportInternalError(ModuleDlg, __LINE__);
        return 0;
    }
    USHORT maxPath = 0;
    CheckDos(DosQSysInfo(Q_MAX_PATH_LENGTH, reinterpret_cast<PBYTE>(&maxPath), sizeof maxPath));
    auto* chosen = static_cast<char*>(CheckAlloc(std::calloc(maxPath + 1u, 1)));
    if (chosen == nullptr)
        return 0;
    USHORT action = 0;
    USHORT length = 0;
    USHORT answer = FileOpenDlg(HWND_DESKTOP, NULLHANDLE, nullptr, OpenFilter, 0, FileDialogHelp,
                                chosen, &action, nullptr, &length, OpenModeNone, OpenMustExist,
                                OpenAttributes, LibraryModule, 0);
    USHORT picked = 0;
    if (answer == FDR_CHOSEN)
        picked = CopyChosenName(owner, result, chosen);
    else if (answer != FDR_CANCELLED)
        ShowMessage(DialogFailed, owner, MB_OK);
    std::free(chosen);
    return picked;
}
