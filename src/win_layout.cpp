// The client's children: the four push buttons and the listing list box, their layout and font.
#include "win.h"

#include "diag.h"
#include "globals.h"
#include "ids.h"

#include <cstring>

namespace {

const char ModuleWin[] = "win";
// Passed with ModuleWin to the failure reports, so each report names the call in this file that
// failed.
constexpr USHORT LineClientRect = 73;
constexpr USHORT LineButtonMissing = 502;
constexpr USHORT LineSizeRect = 516;
constexpr USHORT LineSizeMove = 523;
constexpr USHORT LineSizeInvalidate = 524;

// BS_NOPOINTERFOCUS keeps a mouse click on a button from taking the focus away from the list box.
constexpr ULONG ButtonStyle = WS_VISIBLE | BS_PUSHBUTTON | BS_NOPOINTERFOCUS;
// QuerySingleSelection switches LS_MULTIPLESEL off and back on around its query. LS_NOADJUSTPOS
// keeps the list box at the exact size it is given.
constexpr ULONG ListBoxStyle = WS_VISIBLE | LS_MULTIPLESEL | LS_NOADJUSTPOS;
constexpr LONG ButtonWidthChars = 9;
constexpr LONG ButtonHeightChars = 2;
// The buttons run from half a line up to 2.5 lines up, so starting the list box at 3 lines leaves
// half a line between them.
constexpr LONG ListBoxBottomChars = 3;

// The push buttons, left to right; x in character widths. They never move.
struct ButtonLayout {
    USHORT Id;
    const char* Text;
    LONG Column;
};

// Each button is 9 characters wide, so the gaps are 6 characters. With CharWidth 8, Add spans x 56
// to 128 and Delete starts at 176.
constexpr ButtonLayout Buttons[] = {
    {IDM_ADD, "Add", 7},
    {IDM_DELETE, "Delete", 22},
    {IDM_EXTRACT, "Extract", 37},
    {IDM_VIEW, "View", 52},
};

// The list box fills the client above the buttons, a character's width in from each side
// and half a line below the top.
SWP ListBoxPlacement(const RECTL& client)
{
    // With client 560x300, CharWidth 8 and CharHeight 16, this gives x 8, y 48, cx 544 and cy 300
    // - 48 - 8 = 244.
    SWP placement = {};
    placement.x = CharWidth;
    placement.y = static_cast<SHORT>(ListBoxBottomChars * CharHeight);
    placement.cx = static_cast<SHORT>(client.xRight - 2 * CharWidth);
    placement.cy = static_cast<SHORT>(client.yTop - ListBoxBottomChars * CharHeight
                                      - CharHeight / 2);
    return placement;
}

BOOL SetFont(HWND window, const char* font)
{
    // The length counts the terminating NUL. The cast only satisfies the non-const parameter.
    return WinSetPresParam(window, PP_FONTNAMESIZE, std::strlen(font) + 1,
                           const_cast<char*>(font));
}

}  // namespace

void CreateButtons()
{
    for (const ButtonLayout& button : Buttons) {
        HWND made = WinCreateWindow(ClientWindow, WC_BUTTON, button.Text, ButtonStyle,
                                    button.Column * CharWidth, CharHeight / 2,
                                    ButtonWidthChars * CharWidth, ButtonHeightChars * CharHeight,
                                    ClientWindow, HWND_BOTTOM, button.Id, nullptr, nullptr);
        // Only a missing View button goes unreported.
        if (made == NULLHANDLE && button.Id != IDM_VIEW)
            ReportInternalError(ModuleWin, LineButtonMissing);
    }
}

void CreateListBox()
{
    RECTL client = {};
    if (!WinQueryWindowRect(ClientWindow, &client))
        ReportPmFailure(ModuleWin, LineClientRect);
    SWP placement = ListBoxPlacement(client);
    // MainListBox may stay NULLHANDLE. StartUp reports that case, and SizeListBox ignores WM_SIZE
    // until the list box exists.
    MainListBox = WinCreateWindow(ClientWindow, WC_LISTBOX, "", ListBoxStyle, placement.x,
                                  placement.y, placement.cx, placement.cy, ClientWindow, HWND_TOP,
                                  ID_MAIN_LISTBOX, nullptr, nullptr);
}

void SizeListBox()
{
    if (MainListBox == NULLHANDLE)
        return;
    RECTL client = {};
    if (!WinQueryWindowRect(ClientWindow, &client))
        ReportPmFailure(ModuleWin, LineSizeRect);
    SWP placement = ListBoxPlacement(client);
    placement.fs = SWP_SIZE | SWP_MOVE;
    placement.hwnd = MainListBox;
    if (!WinSetMultWindowPos(AnchorBlock, &placement, 1))
        ReportPmFailure(ModuleWin, LineSizeMove);
    if (!WinInvalidateRect(MainListBox, nullptr, TRUE))
        ReportPmFailure(ModuleWin, LineSizeInvalidate);
}

void SetListFont(HWND window)
{
    // The fonts are tried in order. The message appears only when both are refused.
    static const char* const FixedFonts[] = {"10.System Monospaced", "8.Courier"};
    for (const char* font : FixedFonts)
        if (SetFont(window, font))
            return;
    ShowMessage("Could not load fixed pitch font", window, MB_ICONEXCLAMATION);
}
