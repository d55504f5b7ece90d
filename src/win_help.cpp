// The help instance over veska.hlp, tied to the main frame, and the client's answers to the help manager.
#include "win.h"

#include "diag.h"
#include "globals.h"
#include "ids.h"
#include "pmhelp.h"

namespace {

const char ModuleWin[] = "win";
const char HelpLibraryName[] = "veska.hlp";
const char HelpWindowTitle[] = "VESKA Help Information";
const char CreationErrorSuffix[] = "\rHelp Creation Error";
const char NotAvailable[] = "Help not available";
const char TerminatedByError[] = "Help Terminated Due to Error";
constexpr USHORT LineAssociate = 566;
constexpr USHORT HelpFailureBoxId = 1;

// Set while a repeated request for extended help is on its way, so that a window without
// extended help makes the help manager ask once more, never endlessly.
USHORT ExtendedHelpRepeated;

void ShowCreationFailure(const char* text)
{
    AppendText(MessageBuffer, PathBufferSize, CreationErrorSuffix);
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text, MessageBuffer, HelpFailureBoxId, MB_OK);
}

void RepeatExtendedHelp()
{
    if (ExtendedHelpRepeated)
        return;
    ExtendedHelpRepeated = 1;
    WinPostMsg(HelpInstance, HM_EXT_HELP, MPVOID, MPVOID);
    WinPostMsg(ClientWindow, WM_EXTHELPDONE, MPVOID, MPVOID);
}

}  // namespace

BOOL CreateHelp()
{
    HELPINIT init = {};
    init.cb = sizeof init;
    init.phtHelpTable = HELPTABLE_FROM_RESOURCE(ID_HELP_TABLE);
    init.hmodHelpTableModule = NULLHANDLE;
    init.pszHelpWindowTitle = HelpWindowTitle;
    init.usShowPanelId = CMIC_HIDE_PANEL_ID;
    init.pszHelpLibraryName = MessageBuffer;
    // A program directory too long for the name leaves no library to open.
    BOOL named = CopyText(MessageBuffer, PathBufferSize, ProgramDir)
                 && AppendText(MessageBuffer, PathBufferSize, HelpLibraryName);
    HelpInstance = named ? WinCreateHelpInstance(AnchorBlock, &init) : NULLHANDLE;
    if (HelpInstance == NULLHANDLE) {
        ShowCreationFailure(NotAvailable);
        return FALSE;
    }
    if (init.ulReturnCode != 0) {
        ShowCreationFailure(TerminatedByError);
        WinDestroyHelpInstance(HelpInstance);
        HelpInstance = NULLHANDLE;
        return FALSE;
    }
    if (!WinAssociateHelpInstance(HelpInstance, FrameWindow))
        ReportPmFailure(ModuleWin, LineAssociate);
    return TRUE;
}

MRESULT HelpMessage(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case HM_ERROR:
        if (HelpInstance != NULLHANDLE && LONGFROMMP(mp1) == HMERR_NO_MEMORY)
            ShowMessage(TerminatedByError, FrameWindow, MB_OK);
        break;
    case HM_QUERY_KEYS_HELP:
        return MRFROMSHORT(PANEL_KEYS_HELP);
    case HM_EXT_HELP_UNDEFINED:
        RepeatExtendedHelp();
        return MRFROMSHORT(0);
    case WM_EXTHELPDONE:
        ExtendedHelpRepeated = 0;
        return MRFROMSHORT(0);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
