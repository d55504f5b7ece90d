// Benchmark: RefreshListing of a large archive through the real archiver, from the command to
// the last list-box line, against `unzip -v` of the same archive (median of several runs).
#include "cmd.h"
#include "globals.h"
#include "ids.h"
#include "list.h"
#include "options.h"
#include "pmdos.h"
#include "pmwin.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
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

// Many small stored members in a few hundred directories, as a large real archive has.
bool MakeArchive(const std::string& path, int members)
{
    std::string script = "import zipfile\n"
                         "with zipfile.ZipFile('" + path + "', 'w', zipfile.ZIP_STORED) as z:\n"
                         "    for i in range(" + std::to_string(members) + "):\n"
                         "        z.writestr('dir%03d/Member%06d.txt' % (i % 500, i), 'x' * (i % 97))\n";
    std::string command = "python3 -c \"" + script + "\"";
    return std::system(command.c_str()) == 0;
}

MRESULT BENCHCLIENTPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void CreateWindows()
{
    AnchorBlock = WinInitialize(0);
    WinCreateMsgQueue(AnchorBlock, 0);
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

// Where one listing's time goes: the command with its capture, the parse, emptying the list
// box and filling it, each timed alone in the order RefreshListing takes them.
void PrintBreakdown()
{
    char line[ListLineSize];
    Clock::time_point start = Clock::now();
    std::string command = std::string(PkzipProgram) + " -vo " + ZipFileName;
    if (command.size() >= static_cast<std::size_t>(PathBufferSize))
        return;
    std::strcpy(CommandLine, command.c_str());
    RunCommand();
    Clock::time_point ran = Clock::now();
    ParseListing();
    Clock::time_point parsed = Clock::now();
    WinEnableWindowUpdate(MainListBox, FALSE);
    WinSendMsg(MainListBox, LM_DELETEALL, MPVOID, MPVOID);
    Clock::time_point emptied = Clock::now();
    for (ArchiveEntry* entry = EntryList.Head; entry != nullptr; entry = entry->Next) {
        FormatListBoxLine(entry, line);
        WinSendMsg(MainListBox, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(line));
    }
    WinEnableWindowUpdate(MainListBox, TRUE);
    Clock::time_point filled = Clock::now();
    LetTheWindowsCatchUp();
    Clock::time_point shown = Clock::now();
    std::printf("breakdown: command %.0f ms, parse %.0f ms, emptying %.0f ms, filling %.0f ms, "
                "layout and painting %.0f ms\n",
                Milliseconds(ran - start), Milliseconds(parsed - ran), Milliseconds(emptied - parsed),
                Milliseconds(filled - emptied), Milliseconds(shown - filled));
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    DosInitProcess(argc, argv);
    int members = argc > 1 ? std::atoi(argv[1]) : 100000;
    int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    fs::path programDir = fs::read_symlink("/proc/self/exe").parent_path();
    fs::path work = fs::temp_directory_path() / ("vsk-bench-" + std::to_string(getpid()));
    fs::create_directories(work);
    // The archive is large: it goes whatever way the run ends.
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

    std::string unzip = "unzip -v '" + archive + "' > /dev/null";
    std::vector<double> ours, infoZip, ratios;
    for (int run = 0; run < runs; ++run) {
        Clock::time_point start = Clock::now();
        RefreshListing();
        LetTheWindowsCatchUp();
        double listing = Milliseconds(Clock::now() - start);
        LONG lines = static_cast<LONG>(LONGFROMMR(WinSendMsg(MainListBox, LM_QUERYITEMCOUNT, MPVOID, MPVOID)));
        if (ExitCode != 0 || lines != members) {
            std::fprintf(stderr, "listing failed: exit code %u, %ld lines\n", ExitCode, static_cast<long>(lines));
            return 1;
        }
        start = Clock::now();
        if (std::system(unzip.c_str()) != 0) {
            std::fprintf(stderr, "unzip -v failed\n");
            return 1;
        }
        double reference = Milliseconds(Clock::now() - start);
        ours.push_back(listing);
        infoZip.push_back(reference);
        ratios.push_back(listing / reference);
        std::printf("run %d: RefreshListing %.0f ms, unzip -v %.0f ms, ratio %.2f\n", run + 1,
                    listing, reference, listing / reference);
    }
    PrintBreakdown();
    std::printf("RefreshListing of %d members: median %.0f ms; unzip -v: median %.0f ms; "
                "median ratio %.2f (aim: at most 2.0)\n",
                members, Median(ours), Median(infoZip), Median(ratios));
    return 0;
}
