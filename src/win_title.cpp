// The main window's title: "VESKA - " and the archive, shortened into the title bar's room.
#include "win.h"

#include "diag.h"
#include "globals.h"
#include "pathfit.h"

#include <cstring>

namespace {

const char ModuleMisc[] = "misc";
const char TitlePrefix[] = "VESKA - ";
constexpr USHORT LineTitleBarPos = 549;
constexpr USHORT LineSetMinimizedTitle = 556;
constexpr USHORT LineSetTitle = 560;
constexpr int PrefixLength = sizeof TitlePrefix - 1;
// The prefix and a whole path: a negative room lets the whole path through unshortened.
constexpr int TitleSize = PrefixLength + PathBufferSize;

void SetTitle(const char* title, USHORT line)
{
    if (!WinSetWindowText(FrameWindow, title))
        ReportPmFailure(ModuleMisc, line);
}

// The room is counted in character heights, which are wider than characters, so the path
// never crowds the title bar's buttons.
SHORT TitleRoom()
{
    SWP titleBar = {};
    if (!WinQueryWindowPos(WinWindowFromID(FrameWindow, FID_TITLEBAR), &titleBar))
        ReportPmFailure(ModuleMisc, LineTitleBarPos);
    SHORT height = CharHeight > 0 ? CharHeight : 1;
    return static_cast<SHORT>(titleBar.cx / height - PrefixLength);
}

const char* BareFileName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

}  // namespace

// The host's file names are case-sensitive, so the full name is kept as the system gave it.
void UpdateTitle()
{
    if (ZipFileName[0] == '\0' || !QueryFullName(ZipFileName))
        return;
    CopyText(ZipFileName, PathBufferSize, MessageBuffer);
    SHORT room = TitleRoom();
    char title[TitleSize];
    std::strcpy(title, TitlePrefix);
    if (Minimized) {
        std::strcat(title, BareFileName(ZipFileName));
        SetTitle(title, LineSetMinimizedTitle);
        return;
    }
    if (!ShortenPath(ZipFileName, title + PrefixLength, static_cast<USHORT>(room)))
        return;
    SetTitle(title, LineSetTitle);
}
