// Benchmark: what the progress path costs a RefreshListing of a large archive. Meant to be run
// under callgrind (bench/progress_cost.py does), which counts the instructions of the listing
// and of the progress functions in it; under callgrind the listing runs long enough for the
// progress window to show and to be refreshed many times, the worst case.
#include "cmd.h"
#include "globals.h"
#include "ids.h"
#include "list.h"
#include "options.h"
#include "pmdos.h"
#include "pmwin.h"
#include "resources.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <valgrind/callgrind.h>

namespace fs = std::filesystem;

namespace {

// Many small stored members in a few hundred directories, as a large real archive has.
bool MakeArchive(const std::string& path, int members)
{
    std::string script = "import zipfile\n"
                         "with zipfile.ZipFile('" + path + "', 'w', zipfile.ZIP_STORED) as z:\n"
                         "    for i in range(" + std::to_string(members) + "):\n"
                         "        z.writestr('dir%03d/Member%06d.txt' % (i % 500, i), 'x' * (i % 97))\n";
    return std::system(("python3 -c \"" + script + "\"").c_str()) == 0;
}

MRESULT BENCHCLIENTPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

struct ButtonRow {
    USHORT Id;
    const char* Text;
};

constexpr ButtonRow Buttons[] = {
    {IDM_ADD, "Add"}, {IDM_DELETE, "Delete"}, {IDM_EXTRACT, "Extract"}, {IDM_VIEW, "View"},
};

// The main window as the program has it, painted once before anything is measured: its menu
// bar, its four buttons and the list box in the fixed-pitch font. The progress window is the
// program's own (dialog 1400).
void CreateWindows()
{
    AnchorBlock = WinInitialize(0);
    WinCreateMsgQueue(AnchorBlock, 0);
    RegisterProgramResources();
    WinRegisterClass(AnchorBlock, "VESKA", BENCHCLIENTPROC, CS_SIZEREDRAW, 0);
    ULONG flags = FCF_STANDARD;
    FrameWindow = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "VESKA", "VESKA", 0, NULLHANDLE,
                                     ID_MAIN_RESOURCES, &ClientWindow);
    WinSetWindowPos(FrameWindow, HWND_TOP, 0, 0, 640, 480, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    for (const ButtonRow& button : Buttons)
        WinCreateWindow(ClientWindow, WC_BUTTON, button.Text, WS_VISIBLE | BS_PUSHBUTTON, 10 + 60 * (button.Id % 4),
                        4, 50, 20, ClientWindow, HWND_BOTTOM, button.Id, nullptr, nullptr);
    MainListBox = WinCreateWindow(ClientWindow, WC_LISTBOX, "", WS_VISIBLE | LS_MULTIPLESEL,
                                  0, 40, 620, 400, ClientWindow, HWND_TOP, ID_MAIN_LISTBOX,
                                  nullptr, nullptr);
    const char font[] = "10.System Monospaced";
    WinSetPresParam(MainListBox, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font));
    WaitPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
    ArrowPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    CurrentPointer = ArrowPointer;
}

// What the message loop has left to do, painting above all, done before anything is counted.
void CatchUpWithTheWindows()
{
    QMSG message = {};
    for (int pass = 0; pass < 20; ++pass) {
        WinPeekMsg(AnchorBlock, &message, NULLHANDLE, 0, 0, PM_NOREMOVE);
        usleep(10000);
    }
}

// Watching, without callgrind: whether the progress window shows during a listing, and how
// often its count changes (each change is a refresh of the window).
const char WatcherClass[] = "BenchWatcher";
constexpr USHORT WatchTimer = 1;
constexpr ULONG WatchInterval = 10;
bool WindowSeen;
int Refreshes;
char LastCount[64];

HWND FindProgressWindow()
{
    HWND found = NULLHANDLE;
    HENUM windows = WinBeginEnumWindows(HWND_DESKTOP);
    for (HWND window = WinGetNextWindow(windows); window != NULLHANDLE; window = WinGetNextWindow(windows))
        if (WinQueryWindowUShort(window, QWS_ID) == IDD_PROGRESS && WinIsWindowVisible(window))
            found = window;
    WinEndEnumWindows(windows);
    return found;
}

MRESULT WATCHERPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    if (msg != WM_TIMER)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    HWND window = FindProgressWindow();
    if (window == NULLHANDLE)
        return MRFROMSHORT(0);
    char count[sizeof LastCount] = "";
    WinQueryDlgItemText(window, IDC_PROGRESS_COUNT, sizeof count, count);
    if (!WindowSeen || std::strcmp(count, LastCount) != 0)
        ++Refreshes;
    WindowSeen = true;
    std::strcpy(LastCount, count);
    return MRFROMSHORT(0);
}

void StartWatching()
{
    WinRegisterClass(AnchorBlock, WatcherClass, WATCHERPROC, 0, 0);
    HWND watcher = WinCreateWindow(HWND_OBJECT, WatcherClass, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, 0,
                                   nullptr, nullptr);
    WinStartTimer(AnchorBlock, watcher, WatchTimer, WatchInterval);
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    DosInitProcess(argc, argv);
    int members = argc > 1 ? std::atoi(argv[1]) : 100000;
    int runs = argc > 2 ? std::atoi(argv[2]) : 1;
    // A third argument "watch" reports, per listing, whether the progress window showed.
    fs::path programDir = fs::read_symlink("/proc/self/exe").parent_path();
    fs::path work = fs::temp_directory_path() / ("vsk-progress-bench-" + std::to_string(getpid()));
    fs::create_directories(work);
    struct RemoveWhenDone {
        fs::path path;
        ~RemoveWhenDone() { fs::remove_all(path); }
    } removeWhenDone{work};
    std::string archive = (work / "large.zip").string();
    if (!MakeArchive(archive, members)) {
        std::fprintf(stderr, "could not make the archive\n");
        return 1;
    }
    setenv("COMSPEC", (programDir / "cmd").c_str(), 1);
    std::strcpy(PkzipProgram, (programDir / "pkzip2").c_str());
    std::strcpy(ZipFileName, archive.c_str());
    Options = DistributionDefaults;
    CreateWindows();
    // Each listing is counted on its own, with every thread of this process (not the archiver);
    // the painting a listing leaves to the message loop is done before the next one, uncounted,
    // so that all painting counted is the progress window's.
    bool watch = argc > 3 && std::strcmp(argv[3], "watch") == 0;
    if (watch)
        StartWatching();
    CatchUpWithTheWindows();
    for (int run = 0; run < runs; ++run) {
        WindowSeen = false;
        Refreshes = 0;
        CALLGRIND_ZERO_STATS;
        RefreshListing();
        CALLGRIND_DUMP_STATS_AT(("listing " + std::to_string(run + 1)).c_str());
        CatchUpWithTheWindows();
        if (watch)
            std::printf("listing %d: the progress window %s\n", run + 1,
                        WindowSeen ? ("showed, " + std::to_string(Refreshes - 1) + " refreshes with a new count").c_str()
                                   : "did not show");
        LONG lines = static_cast<LONG>(LONGFROMMR(WinSendMsg(MainListBox, LM_QUERYITEMCOUNT, MPVOID, MPVOID)));
        if (ExitCode != 0 || lines != members) {
            std::fprintf(stderr, "listing failed: exit code %u, %ld lines\n", ExitCode, static_cast<long>(lines));
            return 1;
        }
    }
    std::printf("listed %d members %d times\n", members, runs);
    return 0;
}
