// Helpers the dialogs share: open owned windows, the selection, the current directory and full names.
#include "win.h"

#include "diag.h"
#include "globals.h"
#include "list.h"
#include "pmdos.h"

#include <cstring>

namespace {

const char ModuleMisc[] = "misc";
constexpr USHORT LineEndEnumeration = 582;
constexpr USHORT LineSingleSelectionOff = 655;
constexpr USHORT LineSingleSelectionOn = 659;
const char DirectorySeparator = '/';

BOOL OwnedByProgram(HWND candidate, HWND window)
{
    HWND owner = WinQueryWindow(candidate, QW_OWNER);
    return owner != NULLHANDLE
           && (owner == window || owner == FrameWindow || owner == ClientWindow);
}

}  // namespace

BOOL OwnedWindowOpen(HWND window)
{
    HENUM enumeration = WinBeginEnumWindows(HWND_DESKTOP);
    BOOL found = FALSE;
    for (HWND next = WinGetNextWindow(enumeration); next != NULLHANDLE && !found;
         next = WinGetNextWindow(enumeration))
        found = OwnedByProgram(next, window);
    if (!WinEndEnumWindows(enumeration))
        ReportPmFailure(ModuleMisc, LineEndEnumeration);
    return found;
}

BOOL AnySelected()
{
    LONG first = SLONGFROMMR(
        WinSendMsg(MainListBox, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), MPVOID));
    return first != LIT_NONE;
}

LONG QuerySingleSelection(const char* module, USHORT lineOff, USHORT lineOn)
{
    if (!WinSetWindowBits(MainListBox, QWL_STYLE, 0, LS_MULTIPLESEL))
        ReportPmFailure(module, lineOff);
    LONG index = SLONGFROMMR(
        WinSendMsg(MainListBox, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), MPVOID));
    if (!WinSetWindowBits(MainListBox, QWL_STYLE, LS_MULTIPLESEL, LS_MULTIPLESEL))
        ReportPmFailure(module, lineOn);
    return index;
}

// A path longer than the buffer cannot be named to the archiver and leaves it empty.
void CopyEntryPath(LONG index, char* buffer)
{
    buffer[0] = '\0';
    ArchiveEntry* entry = EntryList.Head;
    for (LONG position = 0; entry != nullptr && position < index; ++position)
        entry = entry->Next;
    if (entry == nullptr)
        return;
    if (!CopyText(buffer, PathBufferSize, entry->Path))
        buffer[0] = '\0';
}

void SelectedEntryPath()
{
    LONG index = QuerySingleSelection(ModuleMisc, LineSingleSelectionOff, LineSingleSelectionOn);
    if (index == LIT_NONE)
        MessageBuffer[0] = '\0';
    else
        CopyEntryPath(index, MessageBuffer);
}

// A current directory too long for the buffer is left out: an empty text stands for the
// current directory wherever it is used.
void CurrentDirectory(char* buffer)
{
    USHORT size = PathBufferSize;
    APIRET result = DosQCurDir(0, reinterpret_cast<PBYTE>(buffer), &size);
    if (result == ERROR_BUFFER_OVERFLOW) {
        buffer[0] = '\0';
        return;
    }
    CheckDos(result);
}

BOOL QueryFullName(const char* path)
{
    char copy[PathBufferSize];
    if (!CopyText(copy, sizeof copy, path))
        return FALSE;
    return DosQPathInfo(copy, FIL_QUERYFULLNAME, reinterpret_cast<PBYTE>(MessageBuffer),
                        PathBufferSize, 0)
           == NO_ERROR;
}

// A file in the root directory makes the root current; any other file its own directory,
// written without a trailing separator.
void ChangeDirectory(const char* path)
{
    if (!CopyText(MessageBuffer, PathBufferSize, path))
        return;
    char* separator = std::strrchr(MessageBuffer, DirectorySeparator);
    if (separator == nullptr)
        return;
    separator[separator == MessageBuffer ? 1 : 0] = '\0';
    CheckDos(DosChDir(MessageBuffer, 0));
}
