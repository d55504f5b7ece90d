// Benchmark: RefreshListing of a large archive through the real archiver, from the command to
// the last list-box line, against `unzip -v` of the same archive (median of several runs).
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
    WaitPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
    ArrowPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    CurrentPointer = ArrowPointer;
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
    std::printf("RefreshListing of %d members: median %.0f ms; unzip -v: median %.0f ms; "
                "median ratio %.2f (aim: at most 2.0)\n",
                members, Median(ours), Median(infoZip), Median(ratios));
    fs::remove_all(work);
    return 0;
}
