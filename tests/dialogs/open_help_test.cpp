// Help in the Open dialog of veska.so, read from the help window: F1 through the dialog's own
// help rows, the Help button through the program's callback.
#include "dialogs_env.h"

#include "dlgs.h"
#include "globals.h"
#include "ids.h"
#include "pm_hooks.h"
#include "pmhelp.h"
#include "resources.h"
#include "win.h"

#include <QApplication>
#include <QTest>
#include <QTextBrowser>

#include <functional>

namespace {

std::string HelpHeading()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() != "PmHelpWindow" || !widget->isVisible())
            continue;
        auto* text = widget->findChild<QTextBrowser*>("PmHelpText");
        std::string plain = text != nullptr ? text->toPlainText().toStdString() : std::string();
        return plain.substr(0, plain.find('\n'));
    }
    return {};
}

std::string HeadingShown()
{
    pmtest::pumpUntil([] { return !HelpHeading().empty(); }, 3000);
    return HelpHeading();
}

// The heading of a panel shown on request, with whatever the help window showed before put away.
std::string PanelHeading(USHORT panel)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "PmHelpWindow")
            widget->hide();
    WinSendMsg(HelpInstance, HM_DISPLAY_HELP, MPFROMSHORT(panel), MPFROMSHORT(HM_RESOURCEID));
    return HeadingShown();
}

// The program's own help, as the start-up creates it, over the test's main window.
class OpenDialogHelp : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ASSERT_TRUE(RegisterProgramResources());
        ASSERT_TRUE(CreateHelp());
        LoadFileDialogLibrary();
    }
    void TearDown() override
    {
        if (HelpInstance != NULLHANDLE)
            WinDestroyHelpInstance(HelpInstance);
        HelpInstance = NULLHANDLE;
        DialogTest::TearDown();
    }

    // Opens the Open dialog, does act in it, and gives the heading of the panel then shown.
    std::string HelpFromOpenDialog(const std::function<void(HWND)>& act)
    {
        std::string heading;
        pmtest::answerDialog(IDD_FILEOPEN)
            .run([&](HWND dlg) {
                act(dlg);
                heading = HeadingShown();
            })
            .press(DID_CANCEL);
        EXPECT_EQ(ShowOpenDialog(ClientWindow, ZipFileName), 0);
        return heading;
    }
};

class OpenDialogF1 : public OpenDialogHelp, public ::testing::WithParamInterface<USHORT> {};

// Every control of the dialog has a row of its own in the help table: the File menu's panel.
TEST_P(OpenDialogF1, F1OnAControlShowsTheFileMenusPanel)
{
    std::string heading = HelpFromOpenDialog([](HWND dlg) {
        HWND control = WinWindowFromID(dlg, GetParam());
        WinSetFocus(HWND_DESKTOP, control);
        QTest::keyClick(PmWidgetFromHwnd(control), Qt::Key_F1);
    });
    EXPECT_EQ(heading, PanelHeading(PANEL_FILE_MENU));
}

INSTANTIATE_TEST_SUITE_P(Controls, OpenDialogF1,
                         ::testing::Values(IDC_FILEOPEN_NAME, IDC_FILEOPEN_FILES, IDC_FILEOPEN_DIRS,
                                           DID_OK),
                         [](const auto& info) { return "Control" + std::to_string(info.param); });

// The callback decides by the dialog's window id, 100, which is none of its special ones.
TEST_F(OpenDialogHelp, TheHelpButtonShowsWhatTheCallbackChoosesForTheDialog)
{
    std::string heading = HelpFromOpenDialog([](HWND dlg) {
        WinSendMsg(WinWindowFromID(dlg, IDC_FILEOPEN_HELP), BM_CLICK, MPVOID, MPVOID);
    });
    EXPECT_EQ(heading, PanelHeading(PANEL_MAIN_EXTENDED));
    EXPECT_NE(heading, PanelHeading(PANEL_FILE_MENU));
}

}  // namespace
