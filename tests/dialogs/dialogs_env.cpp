// The dialog tests' fixture: a fresh environment per test, the program's dialog resources, a
// main frame with its client and list box, and the settings and buffers as a new run has them.
#include "dialogs_env.h"

#include "dlgres.h"
#include "globals.h"
#include "ids.h"
#include "options.h"
#include "pmprf.h"
#include "resources.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

namespace {

// Window class of the test's main client window. Its procedure only hands every message to the
// default window procedure.
const char TestClientClass[] = "VESKATEST";
// Kept so TearDown can destroy the frame this fixture created. TearDown also clears the program's
// own FrameWindow global.
HWND TestFrame;
// Holds the text that the ProgramDir global points into. ProgramDir keeps only the c_str pointer,
// so this string must stay alive for the whole test; SetUp reassigns it each time.
std::string TestProgramDir;

// The dialogs that these tests open, and the Error dialog that a failed listing shows.
std::vector<PMRESOURCE> DialogTable()
{
    // Copies the settings dialogs' resource array, then appends the Error dialog, so a single
    // registration call in SetUp covers both.
    std::vector<PMRESOURCE> table(SettingsDialogResources,
                                  SettingsDialogResources + SettingsDialogResourceCount);
    table.push_back(PMRESOURCE{RT_DIALOG, IDD_ERROR, &ErrorDialogTemplate});
    return table;
}

MRESULT TestClientProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Zeroes every shared path and text buffer over PathBufferSize bytes. Then it puts the options,
// the flags and the help handle back to their start values, so nothing one test stored reaches the
// next.
void ResetProgramState()
{
    for (char* buffer : {ZipFileName, PkzipProgram, PkunzipProgram, ExtractTo, CommandLine,
                         ListFileName, FileIdBuffer, MessageBuffer})
        std::memset(buffer, 0, PathBufferSize);
    Options = DistributionDefaults;
    ExitCode = ListInvalid = CommandRunning = Busy = LimitOutput = 0;
    HelpInstance = NULLHANDLE;
}

void CreateMainWindow(HAB hab)
{
    WinRegisterClass(hab, TestClientClass, TestClientProc, CS_SIZEREDRAW, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
    // The client window's handle comes back through the last argument into ClientWindow, which the
    // buttons and the list box below use as parent and owner.
    TestFrame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, TestClientClass, "VESKA", 0, 0,
                                   ID_MAIN_RESOURCES, &ClientWindow);
    FrameWindow = TestFrame;
    // Moves, sizes and shows the frame in one call. The client rectangle queried next depends on
    // this 640 by 420 size.
    WinSetWindowPos(TestFrame, HWND_TOP, 40, 80, 640, 420, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    RECTL client = {};
    WinQueryWindowRect(ClientWindow, &client);
    // The four push buttons that the listing enables and disables.
    LONG x = 8;
    // Buttons start at x = 8 and step 90: at 8, 98, 188 and 278. Each is 80 wide at y = 8, so
    // there is a 10 pixel gap between them.
    for (USHORT id : {IDM_ADD, IDM_DELETE, IDM_EXTRACT, IDM_VIEW}) {
        WinCreateWindow(ClientWindow, WC_BUTTON, "", WS_VISIBLE | BS_PUSHBUTTON, x, 8, 80, 24,
                        ClientWindow, HWND_TOP, id, nullptr, nullptr);
        x += 90;
    }
    // The list box starts at y = 40, above the buttons, which end at 32. Its width leaves 8 pixels
    // on each side, and its height leaves 20 pixels at the top of the client.
    MainListBox = WinCreateWindow(ClientWindow, WC_LISTBOX, "", WS_VISIBLE | LS_MULTIPLESEL | LS_NOADJUSTPOS,
                                  8, 40, client.xRight - 16, client.yTop - 60, ClientWindow, HWND_TOP,
                                  ID_MAIN_LISTBOX, nullptr, nullptr);
}

}  // namespace

void DialogTest::SetUp()
{
    PmTestFixture::SetUp();
    // Built once per process. Being static, its storage stays valid for the pointer handed to
    // every later test's registration.
    static std::vector<PMRESOURCE> table = DialogTable();
    PmRegisterResources(0, table.data(), static_cast<USHORT>(table.size()));
    // Program state is reset before the handles and pointers below are set, and ResetProgramState
    // does not touch those.
    ResetProgramState();
    AnchorBlock = hab;
    CreateMainWindow(hab);
    WaitPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
    ArrowPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    // The pointer starts as the arrow, as it is while no command is running.
    CurrentPointer = ArrowPointer;
    TestProgramDir = BuildProgramDir();
    ProgramDir = TestProgramDir.c_str();
}

void DialogTest::TearDown()
{
    // Destroying the frame also destroys its client, buttons and list box as child windows. The
    // globals are then cleared so no later code holds a dead handle.
    WinDestroyWindow(TestFrame);
    FrameWindow = ClientWindow = MainListBox = NULLHANDLE;
    PmTestFixture::TearDown();
}

std::string DialogTest::ProfileBytes(const char* key, const char* app)
{
    ULONG size = 0;
    // The size is queried first, then the data is read into a buffer of that size and cut to the
    // length the second call reports. A failure of either call gives an empty string.
    if (!PrfQueryProfileSize(HINI_USERPROFILE, app, key, &size))
        return {};
    std::string bytes(size, '\0');
    if (!PrfQueryProfileData(HINI_USERPROFILE, app, key, bytes.data(), &size))
        return {};
    bytes.resize(size);
    return bytes;
}

bool DialogTest::ProfileHas(const char* key, const char* app)
{
    ULONG size = 0;
    // True for a key that exists even when its data is empty.
    return PrfQueryProfileSize(HINI_USERPROFILE, app, key, &size);
}

std::vector<std::string> DialogTest::ListLines(HWND list)
{
    std::vector<std::string> lines;
    LONG count = SLONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
    for (LONG i = 0; i < count; ++i) {
        // Item text longer than the 4096-byte buffer is cut to its length by the query.
        char text[4096] = "";
        WinSendMsg(list, LM_QUERYITEMTEXT, MPFROMLBQUERY(i, sizeof text), MPFROMP(text));
        lines.emplace_back(text);
    }
    return lines;
}

std::string DialogTest::ItemText(HWND dlg, USHORT id)
{
    return pmtest::windowText(WinWindowFromID(dlg, id));
}

bool DialogTest::IsChecked(HWND dlg, USHORT id)
{
    return SHORT1FROMMR(WinSendDlgItemMsg(dlg, id, BM_QUERYCHECK, MPVOID, MPVOID)) != 0;
}

bool DialogTest::IsEnabled(HWND dlg, USHORT id)
{
    return WinIsWindowEnabled(WinWindowFromID(dlg, id));
}

std::vector<std::string> DialogTest::MessageTexts()
{
    std::vector<std::string> texts;
    // Only message boxes are kept; dialogs recorded in the same list are skipped.
    for (const pmtest::Shown& shown : pmtest::shown())
        if (shown.messageBox)
            texts.push_back(shown.text);
    return texts;
}

std::string DialogTest::ReadFile(const std::filesystem::path& path)
{
    // Read in binary so the bytes come back unchanged. A file that cannot be opened gives an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void DialogTest::WriteFile(const std::filesystem::path& path, const std::string& bytes, bool runnable)
{
    // Missing parent directories are created first, so tests can write anywhere under root.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    // Mode 0755 makes the file runnable. Without runnable it keeps the default mode, which the
    // locations test uses for a script that may not run.
    if (runnable)
        chmod(path.c_str(), 0755);
}

std::string DialogTest::BuildProgramDir()
{
    // VSK_PROGRAM_DIR comes from the build. The slash lets callers append a file name directly.
    return std::string(VSK_PROGRAM_DIR) + "/";
}
