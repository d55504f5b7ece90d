// Context help as a user meets it: F1 on the main window's controls and menu items, the Help menu, dialogs.
#include "shell_fixture.h"

#include "ids.h"
#include "pmhelp.h"
#include "win.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <fstream>

namespace {

// Waits (dispatching) until the help window shows a panel.
std::string ShownHeading(ShellTest* test, const std::function<std::string()>& heading)
{
    (void)test;
    // Dispatches events until the heading is non-empty or the limit of 3000 passed to pumpUntil
    // runs out. On timeout the empty heading is returned and the caller's comparison fails. The
    // test argument is not used.
    pmtest::pumpUntil([&] { return !heading().empty(); }, 3000);
    return heading();
}

}  // namespace

class HelpTest : public ShellTest {
protected:
    void StartListed()
    {
        // Writes settings past the first run, then starts on three.zip and stops the test if the
        // start does not return 1.
        WritePastFirstRun();
        MakeArchive("three.zip", ThreeMembers);
        ASSERT_EQ(Start({"three.zip"}), 1);
    }

    std::string HelpAfter(const std::function<void()>& act)
    {
        // The action runs first, then events settle, then the help heading is awaited.
        act();
        Settle();
        return ShownHeading(this, [this] { return HelpHeading(); });
    }

    // F1 while a pull-down is open with the item highlighted.
    std::string HelpOnMenuItem(USHORT menuId, USHORT id)
    {
        // A missing pull-down fails the expectation and yields an empty heading instead of
        // crashing.
        QMenu* menu = PullDown(menuId);
        EXPECT_NE(menu, nullptr);
        if (menu == nullptr)
            return {};
        // The menu is opened and the item highlighted, so F1 reaches that item's help and not the
        // window's.
        menu->popup(QPoint(0, 0));
        menu->setActiveAction(MenuAction(id));
        std::string heading = HelpAfter([menu] { QTest::keyClick(menu, Qt::Key_F1); });
        // The menu is closed after the heading is read, so it does not stay open for later steps.
        menu->hide();
        return heading;
    }
};

TEST_F(HelpTest, F1InTheListBoxShowsTheMainWindowsHelp)
{
    StartListed();
    // The checks depend on the list box holding focus at start.
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), MainListBox);
    EXPECT_EQ(HelpAfter([this] { PressKey(Qt::Key_F1); }), PanelTitle(1));
}

struct ButtonHelp {
    USHORT Button;
    unsigned Panel;
};

void PrintTo(const ButtonHelp& c, std::ostream* out) { *out << "button " << c.Button; }

class ButtonHelpTest : public HelpTest, public ::testing::WithParamInterface<ButtonHelp> {};

TEST_P(ButtonHelpTest, F1WithTheFocusOnAPushButtonShowsItsPanel)
{
    StartListed();
    // Focus is moved to the button, so F1 asks for that button's help.
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(ClientWindow, GetParam().Button));
    EXPECT_EQ(HelpAfter([this] { PressKey(Qt::Key_F1); }), PanelTitle(GetParam().Panel));
}

// View has no row of its own and falls back to the main window's extended help.
INSTANTIATE_TEST_SUITE_P(Buttons, ButtonHelpTest,
                         ::testing::Values(ButtonHelp{IDM_VIEW, 1}, ButtonHelp{IDM_ADD, 7},
                                           ButtonHelp{IDM_DELETE, 8}, ButtonHelp{IDM_EXTRACT, 9}),
                         [](const auto& info) { return "Button" + std::to_string(info.param.Button); });

struct MenuItemHelp {
    USHORT Menu;
    USHORT Item;
    unsigned Panel;
};

void PrintTo(const MenuItemHelp& c, std::ostream* out) { *out << "item " << c.Item; }

class MenuItemHelpTest : public HelpTest, public ::testing::WithParamInterface<MenuItemHelp> {};

TEST_P(MenuItemHelpTest, F1OnAHighlightedMenuItemShowsItsPanel)
{
    StartListed();
    EXPECT_EQ(HelpOnMenuItem(GetParam().Menu, GetParam().Item), PanelTitle(GetParam().Panel));
}

// Open Zip and View have no rows and fall back to panel 1.
INSTANTIATE_TEST_SUITE_P(
    MenuItems, MenuItemHelpTest,
    ::testing::Values(MenuItemHelp{IDM_FILE_MENU, IDM_OPEN_ZIP, 1},
                      MenuItemHelp{IDM_FILE_MENU, IDM_CLOSE_ZIP, 4},
                      MenuItemHelp{IDM_FILE_MENU, IDM_NEW_ZIP, 4},
                      MenuItemHelp{IDM_ACTIONS_MENU, IDM_VIEW, 1},
                      MenuItemHelp{IDM_ACTIONS_MENU, IDM_DELETE, 8},
                      MenuItemHelp{IDM_OPTIONS_MENU, IDM_SORT_SIZE, 10},
                      MenuItemHelp{IDM_HELP_MENU, IDM_KEYS_HELP, 26}),
    [](const auto& info) { return "Item" + std::to_string(info.param.Item); });

struct HelpCommand {
    USHORT Command;
    // The expected heading is then "Index" instead of a panel title.
    unsigned Panel;   // 0: the index
};

void PrintTo(const HelpCommand& c, std::ostream* out) { *out << "command " << c.Command; }

class HelpCommandTest : public HelpTest, public ::testing::WithParamInterface<HelpCommand> {};

TEST_P(HelpCommandTest, HelpMenuCommandShowsItsPanel)
{
    StartListed();
    std::string expected = GetParam().Panel != 0 ? PanelTitle(GetParam().Panel) : "Index";
    EXPECT_EQ(HelpAfter([this] { ChooseMenu(GetParam().Command); }), expected);
}

// Keys help asks the program for its keys panel, 6007; Help for help shows the panel the
// library marks as such (24).
INSTANTIATE_TEST_SUITE_P(HelpMenu, HelpCommandTest,
                         ::testing::Values(HelpCommand{IDM_KEYS_HELP, PANEL_KEYS_HELP},
                                           HelpCommand{IDM_HELP_FOR_VESKA, 1},
                                           HelpCommand{IDM_HELP_FOR_HELP, 24},
                                           HelpCommand{IDM_HELP_INDEX, 0}),
                         [](const auto& info) { return "Command" + std::to_string(info.param.Command); });

TEST_F(HelpTest, F1InTheErrorDialogShowsTheErrorDialogsPanel)
{
    WritePastFirstRun();
    // Contents that are not an archive make start open the error dialog, where F1 is pressed.
    std::ofstream(root / "work" / "broken.zip") << "this is no ZIP file at all";
    std::string heading;
    pmtest::answerDialog(IDD_ERROR)
        .run([&](HWND) {
            // F1 goes to the widget that holds focus in the open dialog, and the heading is read
            // before the dialog is dismissed.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
            heading = ShownHeading(this, [this] { return HelpHeading(); });
        })
        .press(DID_OK);
    ASSERT_EQ(Start({"broken.zip"}), 1);
    EXPECT_EQ(heading, PanelTitle(400));
}

TEST_F(HelpTest, F1InTheNewFileDialogsFieldFallsBackToItsExtendedHelp)
{
    StartListed();
    std::string heading;
    pmtest::answerDialog(IDD_NEW)
        .run([&](HWND dialog) {
            // Focus is put on the name field before F1.
            WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, IDC_NEW_NAME));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
            heading = ShownHeading(this, [this] { return HelpHeading(); });
        })
        .press(DID_CANCEL);
    ChooseMenu(IDM_NEW_ZIP);
    Settle();
    // The expected panel number is the dialog's own id.
    EXPECT_EQ(heading, PanelTitle(IDD_NEW));
}

TEST_F(HelpTest, HelpManagerOutOfMemoryIsTheOnlyErrorShownToTheUser)
{
    StartListed();
    // A panel-not-found error shows nothing to the user.
    WinSendMsg(ClientWindow, HM_ERROR, MPFROMLONG(HMERR_PANEL_NOT_FOUND), MPVOID);
    EXPECT_TRUE(pmtest::shown().empty());
    // The answer is queued before the out-of-memory error, which must show exactly one message
    // box.
    pmtest::answerMessageBox(0).expectText("Help Terminated Due to Error").press(MBID_OK);
    WinSendMsg(ClientWindow, HM_ERROR, MPFROMLONG(HMERR_NO_MEMORY), MPVOID);
    EXPECT_EQ(pmtest::shown().size(), 1u);
}

TEST_F(HelpTest, UndefinedExtendedHelpIsAskedForAgainAndShowsTheMainWindowsPanel)
{
    StartListed();
    // Two undefined extended-help messages in a row still end on the main window's panel.
    EXPECT_EQ(HelpAfter([] {
                  WinSendMsg(ClientWindow, HM_EXT_HELP_UNDEFINED, MPVOID, MPVOID);
                  WinSendMsg(ClientWindow, HM_EXT_HELP_UNDEFINED, MPVOID, MPVOID);
              }),
              PanelTitle(1));
}
