// The demonstration program's resources and procedures.
#include "demo.h"

#include <cstring>
#include <iterator>

// Builds the demonstration's resources in code and implements its client and dialog procedures,
// recording what they see in the global demoLog for tests to inspect. DemoRegisterResources hands
// the menu, accelerators, icon and two dialog templates to PmRegisterResources; DemoCreateFrame
// calls it, registers the DEMO class with DEMOCLIENTPROC and creates a standard frame that finds
// its resources by ID_DEMO. The client opens the IDD_DEMO dialog on its Dialog command;
// DEMODLGPROC fills the controls at WM_INITDLG and copies them back into demoLog only on OK.
// NESTDLGPROC opens further copies of its own dialog to exercise nesting.
DemoLog demoLog;

namespace {

// The first field is 0 for the bar's items and 1 for the entries listed after each of them.
constexpr MENUITEMDEF menuItems[] = {
    {0, MIS_TEXT, 0, IDM_FILE, "~File"},
    {1, MIS_TEXT, 0, IDM_SHOWDIALOG, "~Dialog...\tCtrl+D"},
    {1, MIS_SEPARATOR, MIA_DISABLED, 0, nullptr},
    {1, MIS_TEXT | MIS_SYSCOMMAND, 0, SC_CLOSE, "E~xit\tAlt+F4"},
    {0, MIS_TEXT, 0, IDM_OPTIONS, "~Options"},
    {1, MIS_TEXT, MIA_CHECKED, IDM_CHECKED, "~Checked"},
    {1, MIS_TEXT, 0, IDM_DISABLED, "D~isabled by the program\tCtrl+I"},
};
constexpr MENUDEF menu = {850, menuItems, std::size(menuItems)};

constexpr ACCEL accels[] = {
    {AF_CHAR | AF_CONTROL, 'd', IDM_SHOWDIALOG},
    {AF_CHAR | AF_CONTROL, 'i', IDM_DISABLED},
};
constexpr ACCELTABLEDEF accelTable = {850, accels, std::size(accels)};

// XPM data: 8 by 8 pixels, 2 colours, one character per pixel; '.' is the blue and '#' the white
// colour, drawing a white square outline on blue.
const char* const iconXpm[] = {
    "8 8 2 1", ". c #2060c0", "# c #ffffff",
    "........", ".######.", ".#....#.", ".#....#.", ".#....#.", ".#....#.", ".######.", "........",
};
const ICONDEF icon = {iconXpm};

// Each WS_GROUP item starts a new group, so Alpha and Beta form one radio group and Gamma and
// Delta another; the control tests rely on clicks excluding only within a group.
constexpr DLGITEMDEF demoItems[] = {
    {WC_STATIC, "Name:", WS_VISIBLE | WS_GROUP | SS_TEXT | DT_LEFT, DLGITEM_NOID, 6, 150, 30, 8},
    {WC_ENTRYFIELD, "", WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL, ID_NAME, 40, 150, 120, 8},
    {WC_MLE, "", WS_VISIBLE | WS_TABSTOP | MLS_BORDER | MLS_VSCROLL | MLS_WORDWRAP | MLS_IGNORETAB, ID_NOTES, 6, 110, 154, 32},
    {WC_LISTBOX, "", WS_VISIBLE | WS_TABSTOP | LS_MULTIPLESEL, ID_LIST, 166, 90, 80, 68},
    {WC_STATIC, "First group", WS_VISIBLE | WS_GROUP | SS_GROUPBOX, DLGITEM_NOID, 6, 60, 76, 44},
    {WC_BUTTON, "Alpha", WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON, ID_RADIO_A1, 12, 78, 60, 10},
    {WC_BUTTON, "Beta", WS_VISIBLE | BS_AUTORADIOBUTTON, ID_RADIO_A2, 12, 66, 60, 10},
    {WC_STATIC, "Second group", WS_VISIBLE | WS_GROUP | SS_GROUPBOX, DLGITEM_NOID, 86, 60, 76, 44},
    {WC_BUTTON, "Gamma", WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON, ID_RADIO_B1, 92, 78, 60, 10},
    {WC_BUTTON, "Delta", WS_VISIBLE | BS_AUTORADIOBUTTON, ID_RADIO_B2, 92, 66, 60, 10},
    {WC_BUTTON, "Remember this", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX, ID_CHECK, 6, 44, 100, 10},
    {WC_BUTTON, "OK", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, DID_OK, 6, 6, 40, 14},
    {WC_BUTTON, "Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, DID_CANCEL, 56, 6, 40, 14},
    {WC_BUTTON, "Help", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_HELP | BS_NOPOINTERFOCUS, ID_HELP, 106, 6, 40, 14},
};
constexpr DLGTEMPLATEDEF demoDialog = {"Every control", FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, 0,
                                       40, 40, 254, 176, demoItems, std::size(demoItems)};

constexpr DLGITEMDEF nestItems[] = {
    {WC_BUTTON, "Deeper", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, ID_NEST, 6, 6, 40, 14},
    {WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, DID_OK, 56, 6, 40, 14},
    {WC_BUTTON, "Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, DID_CANCEL, 106, 6, 40, 14},
};
constexpr DLGTEMPLATEDEF nestDialog = {"Nest", FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, 0,
                                       20, 20, 160, 40, nestItems, std::size(nestItems)};

// Menu, accelerators and pointer share ID_DEMO, so the frame created with that id finds all three;
// the dialogs are looked up by IDD_DEMO and IDD_NEST.
constexpr PMRESOURCE resources[] = {
    {RT_MENU, ID_DEMO, &menu},
    {RT_ACCELTABLE, ID_DEMO, &accelTable},
    {RT_POINTER, ID_DEMO, &icon},
    {RT_DIALOG, IDD_DEMO, &demoDialog},
    {RT_DIALOG, IDD_NEST, &nestDialog},
};

const char* const listLines[] = {"alpha.txt", "beta.c", "gamma.h", "delta.zip", "epsilon.doc"};

void fillDialog(HWND dlg)
{
    // A limit of 270 matches readDialog's 271-byte buffer, 270 characters plus the terminating
    // zero.
    WinSendDlgItemMsg(dlg, ID_NAME, EM_SETTEXTLIMIT, MPFROMSHORT(270), 0);
    WinSetDlgItemText(dlg, ID_NAME, demoLog.name.c_str());
    WinSendDlgItemMsg(dlg, ID_NOTES, MLM_INSERT, MPFROMP("Notes go here.\rA second line."), 0);
    for (const char* line : listLines)
        WinSendDlgItemMsg(dlg, ID_LIST, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(line));
    // Starts with Alpha and Delta checked, one in each group.
    WinSendDlgItemMsg(dlg, ID_RADIO_A1, BM_SETCHECK, MPFROMSHORT(1), 0);
    WinSendDlgItemMsg(dlg, ID_RADIO_B2, BM_SETCHECK, MPFROMSHORT(1), 0);
}

void readDialog(HWND dlg)
{
    char buf[271];
    WinQueryDlgItemText(dlg, ID_NAME, sizeof buf, buf);
    demoLog.name = buf;
    // Only Beta is queried: when it is unchecked the group is recorded as Alpha, even if neither
    // button is checked.
    demoLog.radioA = SHORT1FROMMR(WinSendDlgItemMsg(dlg, ID_RADIO_A2, BM_QUERYCHECK, 0, 0)) ? ID_RADIO_A2 : ID_RADIO_A1;
    demoLog.check = SHORT1FROMMR(WinSendDlgItemMsg(dlg, ID_CHECK, BM_QUERYCHECK, 0, 0));
}

MRESULT dropQuery() { return MRFROMSHORT(demoLog.acceptDrops ? 1 : 0); }

void dropped(MPARAM mp1)
{
    // The text begins FILEDROP_HEADER bytes into the block; it must be copied into demoLog.dropped
    // before the segment is freed.
    auto* block = static_cast<char*>(PVOIDFROMMP(mp1));
    demoLog.dropped = block + FILEDROP_HEADER;
    DosFreeSeg(SELECTOROF(block));
}

}  // namespace

void DemoRegisterResources() { PmRegisterResources(0, resources, std::size(resources)); }

HWND DemoCreateFrame(HWND* client)
{
    DemoRegisterResources();
    WinRegisterClass(0, "DEMO", DEMOCLIENTPROC, CS_SIZEREDRAW, 0);
    ULONG fcf = FCF_STANDARD;
    return WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "DEMO", "Demo", 0, 0, ID_DEMO, client);
}

MRESULT DEMOCLIENTPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    // Recorded before dispatch, so messages passed on to WinDefWindowProc appear here as well.
    demoLog.messages.push_back(msg);
    switch (msg) {
    case WM_COMMAND:
        demoLog.commands.push_back(SHORT1FROMMP(mp1));
        // WinDlgBox is modal and returns only once the dialog is dismissed, so this command is not
        // finished until then.
        if (SHORT1FROMMP(mp1) == IDM_SHOWDIALOG) WinDlgBox(HWND_DESKTOP, hwnd, DEMODLGPROC, 0, IDD_DEMO, nullptr);
        return 0;
    case WM_INITMENU:
        // Before each menu display, IDM_DISABLED is disabled again through the frame's menu (the
        // client's parent); TRUE asks for a search through the pull-downs, where the item lives.
        WinSendMsg(WinWindowFromID(WinQueryWindow(hwnd, QW_PARENT), FID_MENU), MM_SETITEMATTR,
                   MPFROM2SHORT(IDM_DISABLED, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
        break;
    case WM_BUTTON1DOWN:
        // Cast to SHORT so a position keeps its sign.
        demoLog.clicks.push_back({(SHORT)SHORT1FROMMP(mp1), (SHORT)SHORT2FROMMP(mp1)});
        break;
    case WM_SAVEAPPLICATION: ++demoLog.saves; break;
    case WM_SIZE: ++demoLog.sizes; break;
    case WM_FILEDROPQUERY: return dropQuery();
    // Answered here with 0; default processing never sees the drop.
    case WM_FILEDROP: dropped(mp1); return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT DEMODLGPROC(HWND dlg, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG: fillDialog(dlg); break;
    case WM_COMMAND:
        // OK reads the controls before dismissing with 1; Cancel dismisses with 0 and reads
        // nothing; other ids such as Help leave the dialog open.
        if (SHORT1FROMMP(mp1) == DID_OK) {
            readDialog(dlg);
            WinDismissDlg(dlg, 1);
        } else if (SHORT1FROMMP(mp1) == DID_CANCEL) {
            WinDismissDlg(dlg, 0);
        }
        return 0;
    // Closing from the system menu ends the dialog as Cancel does.
    case WM_CLOSE: WinDismissDlg(dlg, 0); return 0;
    }
    return WinDefDlgProc(dlg, msg, mp1, mp2);
}

MRESULT NESTDLGPROC(HWND dlg, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    // The inner dialog is owned by this one; its result is pushed once it returns, so the
    // innermost dialog's result comes first.
    if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == ID_NEST) {
        USHORT r = WinDlgBox(HWND_DESKTOP, dlg, NESTDLGPROC, 0, IDD_NEST, nullptr);
        demoLog.nestResults.push_back(r);
        return 0;
    }
    if (msg == WM_COMMAND) {
        // Recorded while this dialog is still open, so a test sees whether its owner was disabled;
        // any other command, Cancel included, dismisses with 0.
        demoLog.ownerEnabledInside.push_back(WinIsWindowEnabled(WinQueryWindow(dlg, QW_OWNER)) != 0);
        WinDismissDlg(dlg, SHORT1FROMMP(mp1) == DID_OK ? 1 : 0);
        return 0;
    }
    return WinDefDlgProc(dlg, msg, mp1, mp2);
}
