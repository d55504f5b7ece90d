// Checking typed file names: empty fields, invalid paths, wildcards, ".zip" completion, directories.
#include "validate.h"

#include "diag.h"
#include "globals.h"
#include "pmdos.h"
#include "pmwin.h"

#include <cstdio>
#include <cstring>

namespace {

const char ModuleDlg[] = "dlg";
const char NoFileId[] = "No fileid specified";
const char InvalidFileId[] = "Invalid fileid: %s";
const char WildcardsNotAllowed[] = "Wildcards not allowed in fileid %s";
const char IsDirectory[] = "%s is a directory";
const char FileIdTooLong[] = "Fileid too long (at most 269 characters): %s";
const char ZipExtension[] = ".zip";
const char Wildcards[] = "*?";
constexpr USHORT RefusalStyle = MB_OK | MB_ICONEXCLAMATION;
// The size of the scratch buffer handed to the FIL_NAMEISVALID query; its contents are never read.
constexpr USHORT PathInfoSize = 22;

// A refusal names the whole fileid, which may fill FileIdBuffer, so the message gets a
// buffer of its own rather than the 270 bytes of MessageBuffer.
constexpr int RefusalSize = PathBufferSize + 64;

void FocusItem(HWND owner, USHORT id)
{
    // An id of 0 means there is no item to focus.
    if (id == 0)
        return;
    if (!WinSetFocus(HWND_DESKTOP, WinWindowFromID(owner, id)))
        ReportPmFailure(ModuleDlg, __LINE__);
}

void Refuse(const char* format, HWND owner, USHORT id)
{
    char text[RefusalSize];
    // The format's single %s always takes FileIdBuffer, so a caller must have the offending name
    // there before refusing.
    std::snprintf(text, sizeof text, format, FileIdBuffer);
    ShowMessage(text, owner, RefusalStyle);
    FocusItem(owner, id);
}

BOOL NameIsValid(const char* name)
{
    BYTE info[PathInfoSize];
    // Only the return code decides; what the query writes into info is discarded.
    return DosQPathInfo(name, FIL_NAMEISVALID, info, sizeof info, 0) == NO_ERROR;
}

BOOL IsExistingDirectory(const char* name)
{
    HDIR handle = HDIR_SYSTEM;
    FILEFINDBUF found = {};
    USHORT count = 1;
    // FILE_DIRECTORY lets the search match directories as well as plain files, so the attribute
    // test below tells the two apart; a name that matches nothing gives FALSE.
    if (DosFindFirst(name, &handle, FILE_DIRECTORY, &found, sizeof found, &count, 0) != NO_ERROR)
        return FALSE;
    return (found.attrFile & FILE_DIRECTORY) != 0;
}

// The field's text may be longer than FileIdBuffer holds; such a text is refused whole
// instead of being read cut short.
BOOL FieldFits(HWND dialog, USHORT id)
{
    SHORT length = WinQueryWindowTextLength(WinWindowFromID(dialog, id));
    // If PathBufferSize is 270, as the messages' "at most 269 characters" implies, a text of 269
    // characters passes and one of 270 is refused.
    if (length < PathBufferSize)
        return TRUE;
    // Reads the first PathBufferSize-1 characters so that the refusal can show the start of the
    // name.
    WinQueryDlgItemText(dialog, id, PathBufferSize, FileIdBuffer);
    Refuse(FileIdTooLong, dialog, id);
    return FALSE;
}

}  // namespace

BOOL CompleteZipExtension(char* name, int size)
{
    const char* slash = std::strrchr(name, '/');
    const char* dot = std::strrchr(name, '.');
    // Only a dot after the last '/' counts as an extension: "old.v2/backup" becomes
    // "old.v2/backup.zip", while "backup.tar" is kept as it is.
    if (dot != nullptr && (slash == nullptr || dot > slash))
        return TRUE;
    // FALSE when the extension would not fit; AppendText then leaves name untouched.
    return AppendText(name, size, ZipExtension);
}

USHORT QueryFileId(HWND dialog, USHORT id)
{
    if (!FieldFits(dialog, id))
        return 0;
    // The query answers the number of characters copied, so 0 means the field is empty.
    if (WinQueryDlgItemText(dialog, id, PathBufferSize, FileIdBuffer) != 0)
        return 1;
    ShowMessage(NoFileId, dialog, RefusalStyle);
    FocusItem(dialog, id);
    return 0;
}

USHORT ValidateFileSpec(HWND dialog, USHORT id)
{
    if (!QueryFileId(dialog, id))
        return 0;
    if (NameIsValid(FileIdBuffer))
        return 1;
    Refuse(InvalidFileId, dialog, id);
    return 0;
}

// The sense is inverted: 1 means a '*' or '?' was found and refused.
USHORT CheckNoWildcards(HWND owner, USHORT id)
{
    if (std::strpbrk(FileIdBuffer, Wildcards) == nullptr)
        return 0;
    Refuse(WildcardsNotAllowed, owner, id);
    return 1;
}

// With read 0, the name already in FileIdBuffer is checked without reading the field.
USHORT ValidateZipName(USHORT read, HWND owner, USHORT id)
{
    if (read != 0 && !QueryFileId(owner, id))
        return 0;
    // The extension is completed first, so each later check sees the final name, for example
    // "backup" checked as "backup.zip".
    if (!CompleteZipExtension(FileIdBuffer, PathBufferSize)) {
        Refuse(FileIdTooLong, owner, id);
        return 0;
    }
    if (!NameIsValid(FileIdBuffer)) {
        Refuse(InvalidFileId, owner, id);
        return 0;
    }
    if (CheckNoWildcards(owner, id))
        return 0;
    if (IsExistingDirectory(FileIdBuffer)) {
        Refuse(IsDirectory, owner, id);
        return 0;
    }
    return 1;
}
