// A main window for the engine tests: frame with a menu, client, the four buttons and the list box.
#include "main_window.h"

#include "dlgres.h"
#include "globals.h"
#include "ids.h"
#include "pmres.h"
#include "pmwin.h"
#include "resources.h"

#include <gtest/gtest.h>

namespace {

// The rows carry the command ids that the engine tests query, such as the sort commands whose
// check marks MenuItemChecked reads and the actions that the buttons also use.
constexpr MENUITEMDEF MenuItems[] = {
    {0, MIS_TEXT | MIS_SUBMENU, 0, IDM_FILE_MENU, "~File"},
    {1, MIS_TEXT, 0, IDM_CLOSE_ZIP, "~Close Zip..."},
    {1, MIS_TEXT, 0, IDM_SELECT_ALL, "~Select all"},
    {1, MIS_TEXT, 0, IDM_DESELECT_ALL, "De~select all"},
    {0, MIS_TEXT | MIS_SUBMENU, 0, IDM_ACTIONS_MENU, "~Actions"},
    {1, MIS_TEXT, 0, IDM_ADD, "~Add..."},
    {1, MIS_TEXT, 0, IDM_DELETE, "~Delete..."},
    {1, MIS_TEXT, 0, IDM_EXTRACT, "~Extract..."},
    {1, MIS_TEXT, 0, IDM_VIEW, "~View..."},
    {0, MIS_TEXT | MIS_SUBMENU, 0, IDM_OPTIONS_MENU, "~Options"},
    {1, MIS_TEXT, 0, IDM_SORT_DATE, "Sort by d~ate"},
    {1, MIS_TEXT, 0, IDM_SORT_EXTENSION, "Sort by ~extension"},
    {1, MIS_TEXT, 0, IDM_SORT_NAME, "Sort by ~name"},
    {1, MIS_TEXT, 0, IDM_SORT_ORIGINAL, "Sort by ~original order"},
    {1, MIS_TEXT, 0, IDM_SORT_SIZE, "Sort by ~size"},
    {1, MIS_TEXT, 0, IDM_VIEW_LAST_OUTPUT, "~View last output..."},
};
// The item count is derived from the array, so adding a row needs no other change.
constexpr MENUDEF Menu = {850, MenuItems, sizeof MenuItems / sizeof MenuItems[0]};

// The menu is registered under ID_MAIN_RESOURCES, the same id that WinCreateStdWindow receives
// with FCF_MENU, which is how the frame gets this menu.
const PMRESOURCE Resources[] = {
    {RT_MENU, ID_MAIN_RESOURCES, &Menu},
    {RT_DIALOG, IDD_ERROR, &ErrorDialogTemplate},
    {RT_DIALOG, IDD_VIEW_WINDOW, &ViewWindowTemplate},
};

// Hands every message to default processing, so the client reacts to nothing itself and the tests
// drive the engine code directly.
MRESULT TESTCLIENTPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Buttons are 60 wide and sit 5 above the client bottom, below the list box that starts at 40.
// Their window ids are the menu command ids, which lets ButtonEnabled find them.
void CreateButton(USHORT id, const char* text, LONG x)
{
    HWND button = WinCreateWindow(ClientWindow, WC_BUTTON, text,
                                  WS_VISIBLE | BS_PUSHBUTTON | BS_NOPOINTERFOCUS, x, 5, 60, 20,
                                  ClientWindow, HWND_BOTTOM, id, nullptr, nullptr);
    // An ASSERT in a void helper ends only the helper, not the calling test.
    ASSERT_NE(button, NULLHANDLE) << text;
}

}  // namespace

// Resources must be registered before WinCreateStdWindow loads the menu by id, and the VESKA class
// before the frame names it. Fills the globals FrameWindow, ClientWindow and MainListBox that the
// engine code and the query helpers read.
void CreateMainWindow()
{
    ASSERT_TRUE(PmRegisterResources(NULLHANDLE, Resources, sizeof Resources / sizeof Resources[0]));
    WinRegisterClass(AnchorBlock, "VESKA", TESTCLIENTPROC, CS_SIZEREDRAW, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINMAX;
    FrameWindow = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "VESKA", "VESKA", 0, NULLHANDLE,
                                     ID_MAIN_RESOURCES, &ClientWindow);
    ASSERT_NE(FrameWindow, NULLHANDLE);
    ASSERT_NE(ClientWindow, NULLHANDLE);
    // The controls below use fixed coordinates inside this 600 by 400 frame.
    WinSetWindowPos(FrameWindow, HWND_TOP, 10, 10, 600, 400, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    CreateButton(IDM_ADD, "Add", 10);
    CreateButton(IDM_DELETE, "Delete", 80);
    CreateButton(IDM_EXTRACT, "Extract", 150);
    CreateButton(IDM_VIEW, "View", 220);
    // LS_MULTIPLESEL lets SelectLines select several lines at once.
    MainListBox = WinCreateWindow(ClientWindow, WC_LISTBOX, "",
                                  WS_VISIBLE | LS_MULTIPLESEL | LS_NOADJUSTPOS, 5, 40, 580, 300,
                                  ClientWindow, HWND_TOP, ID_MAIN_LISTBOX, nullptr, nullptr);
    ASSERT_NE(MainListBox, NULLHANDLE);
}

void DestroyMainWindow()
{
    // Destroying the frame takes the client, the buttons and the list box with it. All three
    // handles are reset, so a second call or a later test finds no stale handle.
    if (FrameWindow != NULLHANDLE)
        WinDestroyWindow(FrameWindow);
    FrameWindow = ClientWindow = MainListBox = NULLHANDLE;
}

std::vector<std::string> ListBoxLines()
{
    std::vector<std::string> lines;
    LONG count = static_cast<LONG>(LONGFROMMR(WinSendMsg(MainListBox, LM_QUERYITEMCOUNT, MPVOID, MPVOID)));
    // Items are read by index from 0 to the count, each into a zeroed 2048-byte buffer whose size
    // is passed as the limit.
    for (LONG i = 0; i < count; ++i) {
        char text[2048] = {};
        WinSendMsg(MainListBox, LM_QUERYITEMTEXT, MPFROMLBQUERY(i, sizeof text), MPFROMP(text));
        lines.emplace_back(text);
    }
    return lines;
}

void SelectLines(const std::vector<int>& indices)
{
    // Adds each index to the selection without clearing earlier ones or checking the range.
    for (int index : indices)
        WinSendMsg(MainListBox, LM_SELECTITEM, MPFROMLONG(index), MPFROMSHORT(TRUE));
}

BOOL MenuItemChecked(USHORT id)
{
    HWND menu = WinWindowFromID(FrameWindow, FID_MENU);
    // TRUE makes the menu search its submenus, which is needed because every command item sits in
    // a pulldown.
    return (SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE),
                                    MPFROMSHORT(MIA_CHECKED))) & MIA_CHECKED) != 0;
}

BOOL MenuItemEnabled(USHORT id)
{
    HWND menu = WinWindowFromID(FrameWindow, FID_MENU);
    // An item counts as enabled when its MIA_DISABLED bit is clear.
    return (SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE),
                                    MPFROMSHORT(MIA_DISABLED))) & MIA_DISABLED) == 0;
}

BOOL ButtonEnabled(USHORT id) { return WinIsWindowEnabled(WinWindowFromID(ClientWindow, id)); }
