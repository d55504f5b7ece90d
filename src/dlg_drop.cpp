// Files dropped on the main window: the Drag and Drop dialog, then the archiver with a list file of the names.
#include "dlgs.h"

#include "action.h"
#include "cmd.h"
#include "diag.h"
#include "globals.h"
#include "ids.h"
#include "list.h"
#include "options.h"
#include "pmwin.h"
#include "progress.h"
#include "win.h"

#include <cstring>

USHORT DropInProgress;

namespace {

const char ModuleDlg[] = "dlg";
const char ListFileMark[] = " @";
const char LineEnd = '\n';

// The first dropped name is a full path; one too long for the buffer leaves the current
// directory as it is.
void ChangeToFirstDirectory(const char* text)
{
    const char* end = std::strchr(text, LineEnd);
    std::size_t length = end != nullptr ? static_cast<std::size_t>(end - text) : std::strlen(text);
    if (length >= static_cast<std::size_t>(PathBufferSize))
        return;
    char first[PathBufferSize];
    std::memcpy(first, text, length);
    first[length] = '\0';
    ChangeDirectory(first);
}

// " @" and the list file's name (quoted when the temporary directory holds a blank) end the
// command; a line that would not hold them is refused whole.
BOOL AppendListFile()
{
    char line[PathBufferSize];
    CopyText(line, PathBufferSize, CommandLine);
    if (!AppendText(line, PathBufferSize, ListFileMark)
        || !AppendCommandName(line, PathBufferSize, ListFileName)) {
        ReportCommandTooLong(ClientWindow);
        return FALSE;
    }
    return CopyText(CommandLine, PathBufferSize, line);
}

// A minimized or maximized main window comes back to its normal size, showing the new listing.
void RestoreMainWindow()
{
    SWP placement = {};
    placement.hwnd = FrameWindow;
    placement.fs = SWP_RESTORE;
    if (!WinSetMultWindowPos(AnchorBlock, &placement, 1))
        ReportPmFailure(ModuleDlg, __LINE__);
}

// The command runs only with its list file written whole; the list file is removed after it
// like every other. The chosen ZIP file is the open one from now on, so its listing is shown
// even when nothing could be run.
void AddToChosenZip(const char* text)
{
    CopyText(ZipFileName, PathBufferSize, FileIdBuffer);
    UpdateTitle();
    if (!BuildAddCommand(ClientWindow) || !WriteDroppedList(text)) {
        RefreshListing();
        return;
    }
    if (AppendListFile()) {
        ExpectProgress(ProgressAdding, 0);
        RunPkzipCommand();
    }
    DeleteListFile();
    RefreshListing();
    RestoreMainWindow();
}

}  // namespace

void AddDroppedFiles(const char* text)
{
    DropInProgress = 1;
    if (Options.ChangeDirOnDrop)
        ChangeToFirstDirectory(text);
    if (ShowProgramDialogAccepted(ClientWindow, ADDDLGPROC, IDD_DROP, ZipFileName))
        AddToChosenZip(text);
    DropInProgress = 0;
}
