// Context help as a user asks for it: F1, Help buttons and F1 on menu items, resolved through
// the help table to a panel or to the window's extended help.
#include "help_fixture.h"

namespace helptest {
namespace {

struct F1Case {
    const char* name;
    USHORT window;           // kMainId: the main frame; otherwise a dialog run modally
    USHORT focus;
    const char* panel;       // title of the panel the help window shows
    bool subitemAsked;       // HM_HELPSUBITEM_NOT_FOUND sent to the program first
};

void PrintTo(const F1Case& c, std::ostream* os) { *os << c.name; }

const F1Case kF1Cases[] = {
    {"MainControlInSubtable", kMainId, kAddButton, kAddPanel, false},
    {"MainControlNotInSubtable", kMainId, kList, kMainPanel, true},
    {"DialogControlInSubtable", kDialogId, kEntry, kFilePanel, false},
    {"DialogControlNotInSubtable", kDialogId, kOther, kDialogPanel, true},
};

class F1Help : public HelpTest, public ::testing::WithParamInterface<F1Case> {
protected:
    void Act(USHORT window, const std::function<void(HWND)>& act)
    {
        if (window == kMainId)
            act(clientWindow);   // the main window's controls are the client's children
        else
            InDialog(window, act);
    }
};

TEST_P(F1Help, ShowsThePanelOfTheFocusOrTheExtendedPanel)
{
    CreateHelp();
    const F1Case& c = GetParam();
    Act(c.window, [&](HWND w) { PressF1On(w, c.focus); });
    EXPECT_EQ(HelpWindowTitle(), kTitle);
    EXPECT_EQ(ShownHeading(), c.panel);
    EXPECT_EQ(client.subitemNotFound, c.subitemAsked ? 1 : 0);
    if (c.subitemAsked) {
        EXPECT_EQ(client.subitemContext, HLPM_WINDOW);
        EXPECT_EQ(client.subitemWindow, c.window);
        EXPECT_EQ(client.subitemItem, c.focus);
    }
    EXPECT_TRUE(client.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(HelpContext, F1Help, ::testing::ValuesIn(kF1Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpTest, ProgramThatHandlesTheMissingSubitemGetsNoExtendedHelp)
{
    CreateHelp();
    client.answerSubitemHandled = TRUE;
    PressF1On(clientWindow, kList);
    EXPECT_EQ(client.subitemNotFound, 1);
    EXPECT_EQ(HelpWindowShown(), nullptr);
}

struct ButtonCase {
    const char* name;
    USHORT focus;
    const char* panel;
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

const ButtonCase kButtonCases[] = {
    {"FocusInSubtable", kEntry, kFilePanel},
    {"FocusNotInSubtable", kOther, kDialogPanel},
};

class HelpButton : public HelpTest, public ::testing::WithParamInterface<ButtonCase> {};

// The Help button takes no focus, so it asks about the field the user was in.
TEST_P(HelpButton, AsksAboutTheFocusField)
{
    CreateHelp();
    InDialog(kDialogId, [&](HWND dlg) {
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(dlg, GetParam().focus));
        ClickControl(dlg, kHelpButton);
    });
    EXPECT_EQ(ShownHeading(), GetParam().panel);
}

INSTANTIATE_TEST_SUITE_P(HelpContext, HelpButton, ::testing::ValuesIn(kButtonCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The pull-down menu of the frame, shown with one item highlighted.
QMenu* OpenMenuAt(HWND frame, USHORT item)
{
    QWidget* frameWidget = PmWidgetFromHwnd(frame);
    if (!frameWidget)
        return nullptr;
    for (QMenu* menu : frameWidget->findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            if (action->data().toUInt() == item) {
                menu->popup(frameWidget->mapToGlobal(QPoint(0, 0)));
                menu->setActiveAction(action);
                return menu;
            }
    return nullptr;
}

struct MenuCase {
    const char* name;
    USHORT item;
    const char* panel;
    bool subitemAsked;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

const MenuCase kMenuCases[] = {
    {"ItemInSubtable", kNewItem, kFilePanel, false},
    {"ItemNotInSubtable", kOpenItem, kMainPanel, true},
};

class MenuHelp : public HelpTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuHelp, F1OnTheHighlightedItem)
{
    CreateHelp();
    WinSetActiveWindow(HWND_DESKTOP, frame);
    QMenu* menu = OpenMenuAt(frame, GetParam().item);
    ASSERT_NE(menu, nullptr);
    SendKey(menu, Qt::Key_F1);
    Drain();
    menu->hide();
    EXPECT_EQ(ShownHeading(), GetParam().panel);
    EXPECT_EQ(client.subitemNotFound, GetParam().subitemAsked ? 1 : 0);
    if (GetParam().subitemAsked) {
        EXPECT_EQ(client.subitemContext, HLPM_MENU);
        EXPECT_EQ(client.subitemItem, GetParam().item);
    }
}

INSTANTIATE_TEST_SUITE_P(HelpContext, MenuHelp, ::testing::ValuesIn(kMenuCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The program answers HM_EXT_HELP_UNDEFINED by asking for extended help again; for a window
// without any, that must not become an endless exchange.
TEST_F(HelpTest, ExtendedHelpUndefinedIsAskedOncePerRequest)
{
    CreateHelp();
    InDialog(kNoExtDialogId, [&](HWND dlg) {
        PressF1On(dlg, kNoExtOther);
        Drain();
        EXPECT_EQ(client.extUndefined, 1);
        PressF1On(dlg, kNoExtOther);   // a new request may ask again, once
        Drain();
        EXPECT_EQ(client.extUndefined, 2);
    });
    EXPECT_EQ(client.subitemNotFound, 2);
    EXPECT_EQ(HelpWindowShown(), nullptr);
    EXPECT_EQ(std::count(client.errors.begin(), client.errors.end(), HMERR_HELPITEM_NOT_FOUND), 2);
}

// Help asked in a modal dialog can be read and browsed while the dialog waits.
TEST_F(HelpTest, HelpWindowIsUsableWhileADialogIsModal)
{
    CreateHelp();
    InDialog(kDialogId, [&](HWND dlg) {
        PressF1On(dlg, kEntry);
        ASSERT_EQ(ShownHeading(), kFilePanel);
        ClickHelpButton("Index");
        EXPECT_EQ(ShownHeading(), "Index");
    });
}

TEST_F(HelpTest, WindowWithoutAssociationGetsNoHelp)
{
    CreateHelp();
    ASSERT_TRUE(WinAssociateHelpInstance(NULLHANDLE, frame));
    PressF1On(clientWindow, kAddButton);
    EXPECT_EQ(HelpWindowShown(), nullptr);
}

}  // namespace
}  // namespace helptest
