// The program's start-up in its fixed order, the message loop with the busy input filter, and Shutdown.
#include "win.h"

#include "diag.h"
#include "dlgs.h"
#include "globals.h"
#include "ids.h"
#include "list.h"
#include "locate.h"
#include "options.h"
#include "pmdos.h"
#include "pmhelp.h"
#include "resources.h"
#include "validate.h"
#include "winstate.h"

#include <cstdio>
#include <cstring>

SHORT CharWidth;
SHORT CharHeight;
USHORT StartAsIcon;
USHORT Minimized;
USHORT StartUpComplete;

namespace {

const char ModuleWin[] = "win";
const char ClientClass[] = "VESKA";
const char InitialTitle[] = "VESKA";
const char IconSwitch[] = "/icon";
const char NameTooLong[] = "Fileid too long (at most 269 characters): %.*s...";
constexpr int NameShownWhenTooLong = 60;
constexpr USHORT LineMissingListBox = 101;
constexpr USHORT LineBusyPointer = 137;
constexpr USHORT LineBusyActivate = 150;
constexpr USHORT LineDestroyHelp = 170;
constexpr SHORT DefaultQueueSize = 0;

HMQ MessageQueue;

// ASCII letters compare without regard to case, as the switch is documented.
char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

BOOL SameSwitch(const char* given, const char* expected)
{
    for (; *given != '\0' && *expected != '\0'; ++given, ++expected)
        if (AsciiLower(*given) != *expected)
            return FALSE;
    return *given == *expected;
}

// The first argument: "/icon" in any case, or the archive to open. An empty argument (a
// launcher with no file to pass) names no archive, rather than one called ".zip".
void ReadCommandLine(int argc, char** argv)
{
    if (argc < 2 || argv[1] == nullptr || argv[1][0] == '\0')
        return;
    if (SameSwitch(argv[1], IconSwitch)) {
        StartAsIcon = 1;
        Minimized = 1;
        return;
    }
    if (!CopyText(FileIdBuffer, PathBufferSize, argv[1])) {
        char text[PathBufferSize];
        std::snprintf(text, sizeof text, NameTooLong, NameShownWhenTooLong, argv[1]);
        ShowMessage(text, HWND_DESKTOP, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (ValidateZipName(0, HWND_DESKTOP, 0))
        CopyText(ZipFileName, PathBufferSize, FileIdBuffer);
}

void CreateMainWindow()
{
    WinRegisterClass(AnchorBlock, ClientClass, CLIENTWNDPROC, CS_SIZEREDRAW, 0);
    ULONG flags = FCF_STANDARD;
    FrameWindow = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, ClientClass, InitialTitle, 0,
                                     NULLHANDLE, ID_MAIN_RESOURCES, &ClientWindow);
}

// The archivers named in the settings are checked; without names they are searched for.
// Either failing, the user names them in Program locations; cancelling that ends the run.
BOOL MakeArchiversUsable()
{
    BOOL usable = (PkzipProgram[0] != '\0' || PkunzipProgram[0] != '\0')
                      ? CheckArchivers(ClientWindow, PkzipProgram, PkunzipProgram)
                      : FindArchivers();
    return usable || ShowLocationsDialog();
}

void SetUpPointers()
{
    WaitPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
    ArrowPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    CurrentPointer = ArrowPointer;
}

// Unless started as an icon: the Open dialog when configured, the title and the listing.
void OpenFirstArchive()
{
    if (StartAsIcon)
        return;
    if (ZipFileName[0] == '\0' && Options.AutoOpenDialog)
        ShowOpenDialog(ClientWindow, ZipFileName);
    UpdateTitle();
    RefreshListing();
    WinSetFocus(HWND_DESKTOP, MainListBox);
}

}  // namespace

USHORT StartUp(int argc, char** argv)
{
    CheckDos(DosError(HARDERROR_DISABLE));
    AnchorBlock = WinInitialize(0);
    MessageQueue = WinCreateMsgQueue(AnchorBlock, DefaultQueueSize);
    RegisterProgramResources();
    CreateMainWindow();
    ReadCommandLine(argc, argv);
    PlaceFrame();
    FindProgramDir();
    if (!CreateHelp() || !LoadOptions()) {
        Shutdown();
        return 0;
    }
    CreateButtons();
    CreateListBox();
    if (!MakeArchiversUsable()) {
        Shutdown();
        return 0;
    }
    if (MainListBox == NULLHANDLE)
        ReportInternalError(ModuleWin, LineMissingListBox);
    SetListFont(MainListBox);
    SetUpPointers();
    if (Options.LogCommands)
        OpenLog();
    InitAuxTrace();
    LoadFileDialogLibrary();
    SetMenuItemChecked(Options.SortCommand, TRUE);
    OpenFirstArchive();
    UpdateButtons();
    StartUpComplete = 1;
    return 1;
}

void FilterAndDispatch(QMSG* message)
{
    if (Busy)
        ApplyBusyFilter(message, {ModuleWin, LineBusyPointer, LineBusyActivate});
    else
        WinDispatchMsg(AnchorBlock, message);
}

void MessageLoop()
{
    QMSG message = {};
    while (WinGetMsg(AnchorBlock, &message, NULLHANDLE, 0, 0))
        FilterAndDispatch(&message);
}

int Shutdown()
{
    StartUpComplete = 0;
    CloseLog();
    if (HelpInstance != NULLHANDLE) {
        if (!WinDestroyHelpInstance(HelpInstance))
            ReportPmFailure(ModuleWin, LineDestroyHelp);
        HelpInstance = NULLHANDLE;
    }
    WinDestroyWindow(FrameWindow);
    FrameWindow = ClientWindow = MainListBox = NULLHANDLE;
    WinDestroyMsgQueue(MessageQueue);
    WinTerminate(AnchorBlock);
    return 0;
}

int VeskaMain(int argc, char** argv)
{
    if (!StartUp(argc, argv))
        return 0;
    MessageLoop();
    return Shutdown();
}
