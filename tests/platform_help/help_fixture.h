// Help manager test fixture: a main frame with a menu and controls, two dialogs, a help table,
// a small help library, a client that records what the help manager asks, and what a user sees.
#pragma once

#include "help_format.h"
#include "pm_hooks.h"
#include "pmhelp.h"
#include "pmres.h"
#include "pmtest.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTest>
#include <QWindow>

#include <fstream>
#include <string>
#include <vector>

namespace helptest {

// Must match the RT_HELPTABLE entry in kResources, since Init names the table through
// HELPTABLE_FROM_RESOURCE.
constexpr USHORT kHelpTableId = 6019;
constexpr USHORT kMainId = 1;            // the main frame's window id
constexpr USHORT kDialogId = 200;        // a dialog with extended help
constexpr USHORT kNoExtDialogId = 300;   // a dialog whose row has no extended panel
// kList has no row in kMainSub, so it is a main-frame control without a panel of its own.
constexpr USHORT kAddButton = 7, kList = 9999;
constexpr USHORT kFileMenu = 2, kNewItem = 3, kOpenItem = 4;
constexpr USHORT kEntry = 201, kOther = 202, kHelpButton = 203, kNoExtField = 301, kNoExtOther = 302;
constexpr const char* kTitle = "Test Help Information";

// Panel titles as the help window shows them.
constexpr const char* kMainPanel = "Main window";          // 1
constexpr const char* kFilePanel = "File menu";            // 4
constexpr const char* kAddPanel = "Adding files";          // 7
constexpr const char* kHelpForHelpPanel = "Help for help"; // 24
constexpr const char* kDialogPanel = "Extract dialog";     // 200
constexpr const char* kKeysPanel = "Keys help";            // 6007

// Rows are four words: the window id, the subtable's resource id, and the extended-help panel in
// the fourth word; a lone zero ends the table. The kNoExtDialogId row's extended panel is 0, which
// the extended-help-undefined test relies on.
inline constexpr USHORT kTableWords[] = {
    kMainId, 6000, 0xFFFF, 1,
    kDialogId, 6003, 0xFFFF, 200,
    kNoExtDialogId, 6005, 0xFFFF, 0,
    0};
// A subtable starts with its row width, here 2, then control and panel pairs ending in zero:
// kAddButton leads to panel 7, and kNewItem and kFileMenu lead to panel 4.
inline constexpr USHORT kMainSub[] = {2, kAddButton, 7, kNewItem, 4, kFileMenu, 4, 0};
inline constexpr USHORT kDialogSub[] = {2, kEntry, 4, 0};
inline constexpr USHORT kNoExtSub[] = {2, kNoExtField, 7, 0};
inline constexpr HELPTABLEDEF kTable{kTableWords, sizeof kTableWords / sizeof(USHORT)};
inline constexpr HELPTABLEDEF kMainSubDef{kMainSub, sizeof kMainSub / sizeof(USHORT)};
inline constexpr HELPTABLEDEF kDialogSubDef{kDialogSub, sizeof kDialogSub / sizeof(USHORT)};
inline constexpr HELPTABLEDEF kNoExtSubDef{kNoExtSub, sizeof kNoExtSub / sizeof(USHORT)};

inline constexpr MENUITEMDEF kMenuItems[] = {
    {0, MIS_TEXT | MIS_SUBMENU, 0, kFileMenu, "~File"},
    {1, MIS_TEXT, 0, kNewItem, "~New Zip"},
    {1, MIS_TEXT, 0, kOpenItem, "~Open Zip"},
};
// The count 3 must match kMenuItems; kOpenItem is the only item without a subtable row.
inline constexpr MENUDEF kMenu{850, kMenuItems, 3};

// BS_NOPOINTERFOCUS and the missing WS_TABSTOP keep the focus on the control whose help is wanted
// when Help is pressed.
inline constexpr DLGITEMDEF kDialogItems[] = {
    {WC_ENTRYFIELD, "", WS_VISIBLE | WS_TABSTOP | ES_MARGIN, kEntry, 8, 40, 120, 10},
    {WC_BUTTON, "Other", WS_VISIBLE | WS_TABSTOP, kOther, 8, 20, 50, 14},
    {WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFAULT, DID_OK, 8, 2, 40, 14},
    {WC_BUTTON, "Help", WS_VISIBLE | BS_HELP | BS_NOPOINTERFOCUS, kHelpButton, 60, 2, 40, 14},
};
// Its item count 4 must match kDialogItems; the dialog's help table row names subtable 6003 and
// extended panel 200.
inline constexpr DLGTEMPLATEDEF kDialog{"Extract", FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, 0,
                                        20, 20, 140, 60, kDialogItems, 4};
inline constexpr DLGITEMDEF kNoExtItems[] = {
    {WC_ENTRYFIELD, "", WS_VISIBLE | WS_TABSTOP | ES_MARGIN, kNoExtField, 8, 40, 120, 10},
    {WC_BUTTON, "Other", WS_VISIBLE | WS_TABSTOP, kNoExtOther, 8, 20, 50, 14},
    {WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFAULT, DID_OK, 8, 2, 40, 14},
};
inline constexpr DLGTEMPLATEDEF kNoExtDialog{"No extended help", FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, 0,
                                             20, 20, 140, 60, kNoExtItems, 3};

// SetUp registers the whole array. The table rows reach the subtables through the ids 6000, 6003
// and 6005 given here, and the menu and dialogs are found by their window ids.
inline constexpr PMRESOURCE kResources[] = {
    {RT_HELPTABLE, kHelpTableId, &kTable},
    {RT_HELPSUBTABLE, 6000, &kMainSubDef},
    {RT_HELPSUBTABLE, 6003, &kDialogSubDef},
    {RT_HELPSUBTABLE, 6005, &kNoExtSubDef},
    {RT_MENU, kMainId, &kMenu},
    {RT_DIALOG, kDialogId, &kDialog},
    {RT_DIALOG, kNoExtDialogId, &kNoExtDialog},
};

// Holds every panel the tables name (1, 4, 7, 200), plus 24 for help for help and 6007 for keys
// help; 999 is left out so that asking for it fails. Panel 1's link to panel 4 and the index
// entries of panels 1 and 7 serve the link and index tests.
inline vskhelp::Library TestLibrary()
{
    vskhelp::Library library;
    library.helpForHelp = 24;
    library.panels = {
        {1, kMainPanel, {"Starting"}, "<p>See the <a href=\"panel:4\">File menu</a>.</p>\n"},
        {4, kFilePanel, {}, "<p>New, Open, Close.</p>\n"},
        {7, kAddPanel, {"Zip, adding to"}, "<p>Adding.</p>\n"},
        {24, kHelpForHelpPanel, {}, "<p>Using help.</p>\n"},
        {200, kDialogPanel, {}, "<p>Extracting.</p>\n"},
        {6007, kKeysPanel, {}, "<p>F1 Help</p>\n"},
    };
    return library;
}

// What the program's client window saw and how it answers.
struct ClientLog {
    std::vector<ULONG> errors;
    int subitemNotFound = 0;
    // Words of the last HM_HELPSUBITEM_NOT_FOUND: the low word of mp1, then both words of mp2.
    USHORT subitemContext = 0, subitemWindow = 0, subitemItem = 0;
    int keysAsked = 0;
    int extUndefined = 0;
    // What ClientProc returns for HM_HELPSUBITEM_NOT_FOUND, so a test chooses the answer.
    BOOL answerSubitemHandled = FALSE;
    // Returned for HM_QUERY_KEYS_HELP; a test sets it to 0 to make keys help fail with
    // HMERR_PANEL_NOT_FOUND.
    USHORT keysPanel = 6007;
    HWND instance = NULLHANDLE;
};
// A single global, because ClientProc is a plain window procedure that cannot reach the fixture;
// SetUp resets it so that no test sees another test's counts.
inline ClientLog client;

inline MRESULT ClientProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case HM_ERROR:
        client.errors.push_back(LONGFROMMP(mp1));
        return 0;
    case HM_HELPSUBITEM_NOT_FOUND:
        ++client.subitemNotFound;
        client.subitemContext = SHORT1FROMMP(mp1);
        client.subitemWindow = SHORT1FROMMP(mp2);
        client.subitemItem = SHORT2FROMMP(mp2);
        return MRFROMSHORT(client.answerSubitemHandled);
    case HM_QUERY_KEYS_HELP:
        ++client.keysAsked;
        return MRFROMSHORT(client.keysPanel);
    case HM_EXT_HELP_UNDEFINED:
        // As the program answers: ask for extended help once more.
        ++client.extUndefined;
        // Posted, not sent, so the repeat runs later inside Drain. If the repeat were answered by
        // another HM_EXT_HELP_UNDEFINED, the two would bounce until Drain's bound and extUndefined
        // would go past 1.
        WinPostMsg(client.instance, HM_EXT_HELP, MPVOID, MPVOID);
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// ---------------------------------------------------------------- what a user sees
inline QWidget* HelpWindowShown()
{
    // A hidden help window counts as not shown, which is how the tests see that help was
    // dismissed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "PmHelpWindow" && w->isVisible())
            return w;
    return nullptr;
}

inline std::string HelpWindowTitle()
{
    QWidget* w = HelpWindowShown();
    return w ? w->windowTitle().toStdString() : std::string();
}

inline QTextBrowser* HelpText()
{
    QWidget* w = HelpWindowShown();
    return w ? w->findChild<QTextBrowser*>("PmHelpText") : nullptr;
}

// The heading of the page shown: a panel's title, "Index", or "Help not available".
inline std::string ShownHeading()
{
    QTextBrowser* text = HelpText();
    // The heading is the first block of the page, e.g. "[4] File menu" when panel ids are shown.
    return text ? text->document()->firstBlock().text().toStdString() : std::string();
}

inline std::string ShownText()
{
    QTextBrowser* text = HelpText();
    return text ? text->toPlainText().toStdString() : std::string();
}

inline QPushButton* HelpButton(const char* label)
{
    QWidget* w = HelpWindowShown();
    if (!w)
        return nullptr;
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == label)
            return b;
    return nullptr;
}

// A real click through the window system's input path, so that modality applies.
inline void ClickHelpButton(const char* label)
{
    QPushButton* button = HelpButton(label);
    // On failure the assertion returns from this helper only; the calling test goes on.
    ASSERT_NE(button, nullptr) << label;
    QWidget* window = button->window();
    // The point is mapped from the button into its top-level window because the click is delivered
    // to that window's QWindow, not to the button.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      button->mapTo(window, button->rect().center()));
}

// ---------------------------------------------------------------- what a user does
// Dispatches everything queued, and whatever that posts in turn, with no time window that a
// busy machine could miss. Bounded, so that a message ping-pong fails a test instead of hanging it.
inline void Drain()
{
    constexpr int kMaxMessages = 10000;
    QMSG q;
    // Takes messages for any window until the queue is empty, WM_QUIT arrives or 10000 have been
    // dispatched; a WM_QUIT that stops the loop is removed without being handled.
    for (int n = 0; n < kMaxMessages && WinPeekMsg(0, &q, 0, 0, 0, PM_REMOVE) && q.msg != WM_QUIT; ++n)
        WinDispatchMsg(0, &q);
}

inline void SendKey(QWidget* target, int key)
{
    ASSERT_NE(target, nullptr);
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &down);
    QCoreApplication::sendEvent(target, &up);
}

// F1 with the focus on a control (a child of `window`).
inline void PressF1On(HWND window, USHORT control)
{
    HWND item = WinWindowFromID(window, control);
    ASSERT_NE(item, NULLHANDLE) << "no control " << control;
    // The focus is read back from the window system, and F1 goes to whichever widget it reports.
    WinSetFocus(HWND_DESKTOP, item);
    SendKey(PmWidgetFromHwnd(WinQueryFocus(HWND_DESKTOP)), Qt::Key_F1);
    Drain();
}

inline void ClickControl(HWND window, USHORT control)
{
    QWidget* widget = PmWidgetFromHwnd(WinWindowFromID(window, control));
    ASSERT_NE(widget, nullptr);
    QPoint at = widget->rect().center();
    // Unlike ClickHelpButton, the press and release at the centre go straight to the widget,
    // outside the window system's input path.
    QMouseEvent down(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &down);
    QCoreApplication::sendEvent(widget, &up);
    Drain();
}

// Each test starts with a visible main frame holding the menu, an Add button and a list, with the
// resources registered and veska.hlp written from TestLibrary in the test's root; no help instance
// exists until CreateHelp runs or the test makes one.
class HelpTest : public PmTestFixture {
protected:
    void SetUp() override
    {
        PmTestFixture::SetUp();
        client = ClientLog{};
        // Registered before the frame is made, so that FCF_MENU can find the menu, and before any
        // instance looks up the help table.
        PmRegisterResources(0, kResources, sizeof kResources / sizeof kResources[0]);
        library = (root / "veska.hlp").string();
        std::ofstream(library, std::ios::binary) << vskhelp::WriteLibrary(TestLibrary());
        WinRegisterClass(hab, "HelpTestClient", ClientProc, 0, 0);
        ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER;
        frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "HelpTestClient", "Main", 0, 0, kMainId, &clientWindow);
        ASSERT_NE(frame, NULLHANDLE);
        WinCreateWindow(clientWindow, WC_BUTTON, "Add", WS_VISIBLE, 10, 10, 80, 30, clientWindow, HWND_TOP,
                        kAddButton, nullptr, nullptr);
        WinCreateWindow(clientWindow, WC_LISTBOX, "", WS_VISIBLE, 10, 50, 200, 100, clientWindow, HWND_TOP,
                        kList, nullptr, nullptr);
    }

    void TearDown() override
    {
        // Tests that destroy the instance themselves clear it, so it is never destroyed twice.
        if (instance)
            WinDestroyHelpInstance(instance);
        PmTestFixture::TearDown();
    }

    HELPINIT Init(const std::string& path)
    {
        HELPINIT init{};
        init.cb = sizeof(HELPINIT);
        init.phtHelpTable = HELPTABLE_FROM_RESOURCE(kHelpTableId);
        init.pszHelpWindowTitle = kTitle;
        // Only the pointer is stored, so `path` must outlive every use of the returned record.
        init.pszHelpLibraryName = path.c_str();
        return init;
    }

    // Creates the instance on the test library and associates it with the main frame.
    void CreateHelp()
    {
        HELPINIT init = Init(library);
        instance = WinCreateHelpInstance(hab, &init);
        // These assertions return from CreateHelp only; the calling test continues.
        ASSERT_NE(instance, NULLHANDLE);
        ASSERT_EQ(init.ulReturnCode, 0u);
        ASSERT_TRUE(WinAssociateHelpInstance(instance, frame));
        client.instance = instance;
    }

    // Runs the dialog modally; `act` runs while it is up, then the dialog is closed with OK.
    void InDialog(USHORT id, std::function<void(HWND)> act)
    {
        // The answer is arranged first because WinDlgBox does not return until the dialog closes.
        pmtest::answerDialog(id).run(act).press(DID_OK);
        WinDlgBox(HWND_DESKTOP, clientWindow, WinDefDlgProc, 0, id, nullptr);
        Drain();
    }

    std::string library;
    HWND frame = NULLHANDLE, clientWindow = NULLHANDLE, instance = NULLHANDLE;
};

}  // namespace helptest
