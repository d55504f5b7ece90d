// The progress window (dialog 1400): its texts, kept up to date from the archiver's lines, and its Stop button.
#include "progress.h"

#include "diag.h"
#include "dlg.h"
#include "globals.h"
#include "ids.h"
#include "pathfit.h"
#include "pmwin.h"
#include "resources.h"
#include "win.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char ModuleProgress[] = "cmd";
// What fits one line of the window, in display columns.
constexpr USHORT LineColumns = 50;

const ProgressActionText& TextsOf(USHORT action)
{
    for (USHORT i = 0; i < ProgressActionTextCount; ++i)
        if (ProgressActionTexts[i].Action == action)
            return ProgressActionTexts[i];
    return ProgressActionTexts[0];
}

// What the window shows now, so that a tick that brings nothing new changes nothing.
struct Shown {
    BOOL Filled;           // the member and count lines hold something
    ULONG Done;
    const char* Member;
    BOOL Writing;
    BOOL Stopping;
};
Shown Current;

void SetLine(HWND window, USHORT id, const char* text)
{
    if (!WinSetDlgItemText(window, id, text))
        ReportPmFailure(ModuleProgress, __LINE__);
}

// A path too long for the line loses its middle; one that cannot be shortened is shown as it
// is and the line cuts it.
std::string Fitted(const std::string& path, USHORT columns)
{
    std::string out(path.size() + 1, '\0');
    if (!ShortenPath(path.c_str(), out.data(), columns))
        return path;
    out.resize(std::strlen(out.c_str()));
    return out;
}

void ShowAction(HWND window, USHORT action)
{
    const char* format = TextsOf(action).Line;
    USHORT room = static_cast<USHORT>(LineColumns - (std::strlen(format) - 2));
    char line[2 * PathBufferSize];
    std::snprintf(line, sizeof line, format, Fitted(ZipFileName, room).c_str());
    SetLine(window, IDC_PROGRESS_ACTION, line);
}

void ShowBar(HWND window, ULONG total)
{
    HWND bar = WinWindowFromID(window, IDC_PROGRESS_BAR);
    if (total == 0)
        return;
    WinSendMsg(bar, PGM_SETLIMIT, MPFROMLONG(total), MPVOID);
    if (!WinShowWindow(bar, TRUE))
        ReportPmFailure(ModuleProgress, __LINE__);
}

void ShowMember(HWND window, const ProgressScan& scan, BOOL stopping)
{
    if (stopping)
        return SetLine(window, IDC_PROGRESS_MEMBER, ProgressStoppingText);
    if (scan.Writing)
        return SetLine(window, IDC_PROGRESS_MEMBER, ProgressWritingText);
    std::size_t length = 0;
    const char* name = ProgressMember(scan, &length);
    if (name == nullptr)
        return SetLine(window, IDC_PROGRESS_MEMBER, ProgressStartingText);
    SetLine(window, IDC_PROGRESS_MEMBER, Fitted(std::string(name, length), LineColumns).c_str());
}

void ShowCount(HWND window, const ProgressScan& scan, ULONG total)
{
    char count[64];
    FormatProgressCount(count, sizeof count, scan.Action, scan.Done, total);
    SetLine(window, IDC_PROGRESS_COUNT, count);
    if (total != 0)
        WinSendDlgItemMsg(window, IDC_PROGRESS_BAR, PGM_SETVALUE, MPFROMLONG(scan.Done), MPVOID);
}

// The main window owns the progress window; while a dialog of the program is in front (the
// View window's View Next), that dialog does, since its modal loop would otherwise keep the
// Stop button from taking a click.
HWND ProgressOwner()
{
    HWND active = WinQueryActiveWindow(HWND_DESKTOP);
    return active != NULLHANDLE && OwnedWindowOpen(ClientWindow) ? active : FrameWindow;
}

}  // namespace

void FormatProgressCount(char* buffer, int size, USHORT action, ULONG done, ULONG total)
{
    const ProgressActionText& texts = TextsOf(action);
    unsigned long shown = total != 0 && done > total ? total : done;
    if (total != 0)
        std::snprintf(buffer, size, "%lu of %lu %s", shown, static_cast<unsigned long>(total),
                      total == 1 ? texts.One : texts.Many);
    else
        std::snprintf(buffer, size, "%lu %s", shown, done == 1 ? texts.One : texts.Many);
}

HWND OpenProgressWindow(USHORT action, ULONG total)
{
    HWND window = WinLoadDlg(HWND_DESKTOP, ProgressOwner(), PROGRESSDLGPROC, NULLHANDLE,
                             IDD_PROGRESS, nullptr);
    if (window == NULLHANDLE)
        return NULLHANDLE;
    CenterDialog(window);
    ShowAction(window, action);
    ShowBar(window, total);
    Current = Shown{};
    if (!WinShowWindow(window, TRUE))
        ReportPmFailure(ModuleProgress, __LINE__);
    // The main window takes no input now; Esc must reach Stop without a click first.
    WinSetActiveWindow(HWND_DESKTOP, window);
    return window;
}

void ShowProgress(HWND window, const ProgressScan& scan, ULONG total, BOOL stopping)
{
    BOOL memberChanged = scan.MemberLine != Current.Member || scan.Writing != Current.Writing
                         || stopping != Current.Stopping;
    if (memberChanged || !Current.Filled)
        ShowMember(window, scan, stopping);
    if (scan.Done != Current.Done || !Current.Filled)
        ShowCount(window, scan, total);
    if (stopping && !Current.Stopping
        && !WinEnableWindow(WinWindowFromID(window, IDC_PROGRESS_STOP), FALSE))
        ReportPmFailure(ModuleProgress, __LINE__);
    Current = Shown{TRUE, scan.Done, scan.MemberLine, scan.Writing, stopping};
}

void CloseProgressWindow(HWND window)
{
    if (!WinDestroyWindow(window))
        ReportPmFailure(ModuleProgress, __LINE__);
    Current = Shown{};
}

MRESULT PROGRESSDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case IDC_PROGRESS_STOP:
        case DID_CANCEL:
            StopCommand();
            return MRFROMSHORT(0);
        }
        return MRFROMSHORT(0);
    case WM_CLOSE:
        StopCommand();
        return MRFROMSHORT(0);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
