// Benchmark: RefreshListing of a large archive through the real archiver, from the command to
// the last list-box line painted, and Select all on its lines, against `unzip -v` of the same
// archive (medians of several runs), with where one listing's time and memory go.
#include "cmd.h"
#include "globals.h"
#include "ids.h"
#include "list.h"
#include "options.h"
#include "pmdos.h"
#include "pmwin.h"
#include "resources.h"
#include "win.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The archive is made once by listing_archives.py and kept in the work directory.
std::string EnsureArchive(const fs::path& benchDir, const fs::path& work, int members)
{
    std::string command = "python3 '" + (benchDir / "listing_archives.py").string() + "' '" + work.string() + "' "
                          + std::to_string(members);
    FILE* pipe = popen(command.c_str(), "r");
    char path[4096] = {};
    bool read = pipe != nullptr && std::fgets(path, sizeof path, pipe) != nullptr;
    if (pipe == nullptr || pclose(pipe) != 0 || !read)
        return {};
    path[std::strcspn(path, "\n")] = '\0';
    return path;
}

// CPU seconds (user and system) of this process's threads, or of the children it has waited for.
double CpuSeconds(int who)
{
    rusage usage = {};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The kernel's figure for this process, in MB: VmRSS now or VmHWM, the peak so far.
double MemoryMb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atof(line.c_str() + std::strlen(field) + 1) / 1024;
    return 0;
}

MRESULT BENCHCLIENTPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void CreateWindows()
{
    AnchorBlock = WinInitialize(0);
    WinCreateMsgQueue(AnchorBlock, 0);
    // The progress window a long listing opens comes from the program's resources.
    RegisterProgramResources();
    WinRegisterClass(AnchorBlock, "VESKA", BENCHCLIENTPROC, CS_SIZEREDRAW, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER;
    FrameWindow = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "VESKA", "VESKA", 0, NULLHANDLE,
                                     ID_MAIN_RESOURCES, &ClientWindow);
    WinSetWindowPos(FrameWindow, HWND_TOP, 0, 0, 640, 480, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    const USHORT buttons[] = {IDM_ADD, IDM_DELETE, IDM_EXTRACT, IDM_VIEW};
    for (USHORT id : buttons)
        WinCreateWindow(ClientWindow, WC_BUTTON, "", WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 50, 20,
                        ClientWindow, HWND_BOTTOM, id, nullptr, nullptr);
    MainListBox = WinCreateWindow(ClientWindow, WC_LISTBOX, "", WS_VISIBLE | LS_MULTIPLESEL,
                                  0, 40, 620, 400, ClientWindow, HWND_TOP, ID_MAIN_LISTBOX,
                                  nullptr, nullptr);
    // The main window shows its listing in the system's fixed-pitch font.
    const char font[] = "10.System Monospaced";
    WinSetPresParam(MainListBox, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font));
    WaitPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
    ArrowPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    CurrentPointer = ArrowPointer;
}

// The work the list box leaves to the next pass of the message loop (measuring the lines for
// its scroll bars, painting) belongs to the listing: the user sees the lines only after it.
void LetTheWindowsCatchUp()
{
    QMSG message = {};
    WinPeekMsg(AnchorBlock, &message, NULLHANDLE, 0, 0, PM_NOREMOVE);
}

// Where one listing's time and memory go: the command with its capture, the parse, emptying
// the list box and filling it, each timed alone in the order RefreshListing takes them.
void PrintBreakdown()
{
    double before = MemoryMb("VmRSS:");
    Clock::time_point start = Clock::now();
    std::string command = std::string(PkzipProgram) + " -vo " + ZipFileName;
    if (command.size() >= static_cast<std::size_t>(PathBufferSize))
        return;
    std::strcpy(CommandLine, command.c_str());
    RunCommand();
    Clock::time_point ran = Clock::now();
    double captured = MemoryMb("VmRSS:");
    ParseListing();
    Clock::time_point parsed = Clock::now();
    double listed = MemoryMb("VmRSS:");
    WinEnableWindowUpdate(MainListBox, FALSE);
    WinSendMsg(MainListBox, LM_DELETEALL, MPVOID, MPVOID);
    Clock::time_point emptied = Clock::now();
    FillListBox();
    WinEnableWindowUpdate(MainListBox, TRUE);
    Clock::time_point filled = Clock::now();
    LetTheWindowsCatchUp();
    Clock::time_point shown = Clock::now();
    double filledMb = MemoryMb("VmRSS:");
    std::printf("breakdown: command %.0f ms, parse %.0f ms, emptying %.0f ms, filling %.0f ms, "
                "layout and painting %.0f ms\n",
                Milliseconds(ran - start), Milliseconds(parsed - ran), Milliseconds(emptied - parsed),
                Milliseconds(filled - emptied), Milliseconds(shown - filled));
    std::printf("memory: %.0f MB before the first listing; captured lines +%.0f MB, entries +%.0f MB, "
                "list box +%.0f MB; peak of the process %.0f MB\n",
                before, captured - before, listed - captured, filledMb - listed, MemoryMb("VmHWM:"));
}

// Select all as the menu command does it, with the one repaint that follows; false when not
// every line ends up selected.
bool SelectAll(double* ms)
{
    Clock::time_point start = Clock::now();
    ExecuteCommand(IDM_SELECT_ALL);
    LetTheWindowsCatchUp();
    *ms = Milliseconds(Clock::now() - start);
    LONG selected = 0;
    for (LONG i = LIT_FIRST; (i = static_cast<LONG>(LONGFROMMR(WinSendMsg(MainListBox, LM_QUERYSELECTION, MPFROMLONG(i), MPVOID)))) != LIT_NONE;)
        ++selected;
    ExecuteCommand(IDM_DESELECT_ALL);
    LetTheWindowsCatchUp();
    return selected == EntryCount();
}

// The way Select all went before the list box could select a range: one LM_SELECTITEM per line.
double SelectEachLine()
{
    Clock::time_point start = Clock::now();
    LONG count = static_cast<LONG>(LONGFROMMR(WinSendMsg(MainListBox, LM_QUERYITEMCOUNT, MPVOID, MPVOID)));
    WinEnableWindowUpdate(MainListBox, FALSE);
    for (LONG index = 0; index < count; ++index)
        WinSendMsg(MainListBox, LM_SELECTITEM, MPFROMLONG(index), MPFROMSHORT(TRUE));
    WinEnableWindowUpdate(MainListBox, TRUE);
    LetTheWindowsCatchUp();
    double ms = Milliseconds(Clock::now() - start);
    ExecuteCommand(IDM_DESELECT_ALL);
    LetTheWindowsCatchUp();
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    DosInitProcess(argc, argv);
    int members = argc > 1 ? std::atoi(argv[1]) : 100000;
    int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    fs::path work = argc > 3 ? fs::path(argv[3]) : fs::temp_directory_path() / "vsk-bench-gui";
    fs::path programDir = fs::read_symlink("/proc/self/exe").parent_path();
    std::string archive = EnsureArchive(fs::path(VESKA_BENCH_DIR), work, members);
    if (archive.empty()) {
        std::fprintf(stderr, "could not make the archive\n");
        return 1;
    }
    setenv("COMSPEC", (programDir / "cmd").c_str(), 1);
    std::strcpy(PkzipProgram, (programDir / "pkzip2").c_str());
    std::strcpy(ZipFileName, archive.c_str());
    Options = DistributionDefaults;
    CreateWindows();

    // First, in the fresh process, where one listing's time and memory go.
    PrintBreakdown();
    std::string unzip = "unzip -v '" + archive + "' > /dev/null";
    std::vector<double> ours, selects, eachLine, infoZip, ratios, selectRatios, cpuRatios;
    for (int run = 0; run < runs; ++run) {
        double cpuBefore = CpuSeconds(RUSAGE_SELF) + CpuSeconds(RUSAGE_CHILDREN);
        Clock::time_point start = Clock::now();
        RefreshListing();
        LetTheWindowsCatchUp();
        double listing = Milliseconds(Clock::now() - start);
        double cpu = CpuSeconds(RUSAGE_SELF) + CpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
        LONG lines = static_cast<LONG>(LONGFROMMR(WinSendMsg(MainListBox, LM_QUERYITEMCOUNT, MPVOID, MPVOID)));
        if (ExitCode != 0 || lines != members) {
            std::fprintf(stderr, "listing failed: exit code %u, %ld lines\n", ExitCode, static_cast<long>(lines));
            return 1;
        }
        double select = 0;
        if (!SelectAll(&select)) {
            std::fprintf(stderr, "Select all left lines unselected\n");
            return 1;
        }
        eachLine.push_back(SelectEachLine());
        double unzipCpu = CpuSeconds(RUSAGE_CHILDREN);
        start = Clock::now();
        if (std::system(unzip.c_str()) != 0) {
            std::fprintf(stderr, "unzip -v failed\n");
            return 1;
        }
        double reference = Milliseconds(Clock::now() - start);
        unzipCpu = CpuSeconds(RUSAGE_CHILDREN) - unzipCpu;
        cpuRatios.push_back(cpu / unzipCpu);
        ours.push_back(listing);
        selects.push_back(select);
        infoZip.push_back(reference);
        ratios.push_back(listing / reference);
        selectRatios.push_back(select / reference);
        std::printf("run %d: RefreshListing %.0f ms (CPU %.0f ms with cmd and pkzip2), Select all %.1f ms, "
                    "unzip -v %.0f ms (CPU %.0f ms), ratios %.2f and %.3f\n",
                    run + 1, listing, cpu * 1000, select, reference, unzipCpu * 1000, listing / reference,
                    select / reference);
    }
    std::printf("%d members: RefreshListing median %.0f ms, Select all median %.1f ms (one LM_SELECTITEM per line: "
                "%.1f ms), unzip -v median %.0f ms; median ratios %.2f (aim: at most 1.3) and %.3f (aim: at most 0.2)\n",
                members, Median(ours), Median(selects), Median(eachLine), Median(infoZip), Median(ratios),
                Median(selectRatios));
    std::printf("CPU of a listing (all threads, cmd and pkzip2 included) against unzip -v's: median ratio %.2f\n",
                Median(cpuRatios));
    return 0;
}
