// The file-open dialog's entry point FILEOPENDLG: the contract between VESKA and veska.so.
#pragma once

#include "pmtypes.h"

// Called with the dialog's own window when the user asks for help from its Help button.
typedef void (*PFNFILEDLGHELP)(HWND hwndDialog);

// Results.
constexpr USHORT FDR_CHOSEN = 0;      // a file was chosen; its name is in pszFile
constexpr USHORT FDR_CANCELLED = 1;   // the user cancelled
constexpr USHORT FDR_BADARGS = 2;     // no result buffer, no filter or no module handle
constexpr USHORT FDR_NODIALOG = 3;    // the dialog could not be made

// pszFile receives the chosen file's absolute path; it must hold as many bytes as
// DosQSysInfo(Q_MAX_PATH_LENGTH) gives. A name that does not fit there is refused in the
// dialog. hmod is veska.so's own module handle, under which it keeps its dialog template.
// hwndOwner 0 makes the active window the owner, so the dialog is modal to what the user
// was working in. pszTitle 0 gives "Open"; pszInitialDir 0 starts in the current directory.
// The current directory is never changed. The arguments not named here are accepted for
// their documented values and not used: the dialog only names a file, it opens nothing.
extern "C" USHORT FILEOPENDLG(HWND hwndParent, HWND hwndOwner, PCSZ pszTitle, PCSZ pszFilter,
                              USHORT fsOptions, PFNFILEDLGHELP pfnHelp, PSZ pszFile,
                              PUSHORT pusAction, PCSZ pszInitialDir, PUSHORT pusNameLength,
                              USHORT usOpenMode, USHORT usMustExist, USHORT usAttributes,
                              HMODULE hmod, ULONG ulReserved);

typedef USHORT (*PFNFILEOPENDLG)(HWND, HWND, PCSZ, PCSZ, USHORT, PFNFILEDLGHELP, PSZ, PUSHORT,
                                 PCSZ, PUSHORT, USHORT, USHORT, USHORT, HMODULE, ULONG);

// The value left in *pusAction when a file was chosen: it exists.
constexpr USHORT FDA_EXISTED = 1;
