// Viewing one member through the extractor's "-c", and opening the View output window.
#include "view.h"

#include "cmd.h"
#include "diag.h"
#include "globals.h"
#include "ids.h"
#include "pmwin.h"
#include "progress.h"
#include "winstate.h"

namespace {

const char ModuleView[] = "view";
const char ToStandardOutput[] = " -c ";
const char NameSeparator[] = " ";
constexpr USHORT LastOutputForm = 0;
constexpr USHORT MemberForm = 1;

// The window leaves the busy state once it shows the output; if it cannot be made at all,
// that is done here, or the main window would refuse input for good.
USHORT ShowViewWindow()
{
    USHORT result = WinDlgBox(HWND_DESKTOP, ClientWindow, VIEWDLGPROC, NULLHANDLE,
                              IDD_VIEW_WINDOW, nullptr);
    if (result == DID_ERROR) {
        ReportPmFailure(ModuleView, __LINE__);
        ClearBusy();
        return 0;
    }
    return result;
}

}  // namespace

// An empty FileIdBuffer only comes from a member path too long for it, which could never fit
// the command line either; without the check the extractor would get no member name at all.
BOOL ComposeViewCommand()
{
    char line[PathBufferSize] = "";
    BOOL fits = FileIdBuffer[0] != '\0' && AppendCommandName(line, sizeof line, PkunzipProgram)
                && AppendText(line, sizeof line, ToStandardOutput)
                && AppendCommandName(line, sizeof line, ZipFileName)
                && AppendText(line, sizeof line, NameSeparator)
                && AppendCommandName(line, sizeof line, FileIdBuffer);
    if (fits)
        CopyText(CommandLine, PathBufferSize, line);
    return fits;
}

void RunView()
{
    LimitOutput = MemberForm;
    if (!ComposeViewCommand()) {
        ReportCommandTooLong(ClientWindow);
    } else {
        ExpectProgress(ProgressViewing, 1);
        RunPkunzipCommand();
        // A quit that came during the command ends the program, and a view the user stopped
        // is not wanted any more: no window is opened for either.
        if (!QuitReceived && !CommandStopped)
            ShowViewWindow();
    }
    LimitOutput = LastOutputForm;
}

USHORT ShowLastOutput()
{
    LimitOutput = LastOutputForm;
    return ShowViewWindow();
}
