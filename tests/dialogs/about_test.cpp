// The About box: what it says, and that OK or Esc close it.
#include "dialogs_env.h"

#include "dlgs.h"
#include "ids.h"

namespace {

using About = DialogTest;

TEST_F(About, ShowsTheNameTheVersionAndTheArchivers)
{
    // Expectations are queued before the dialog opens. ShowAboutDialog then runs the dialog
    // against them, and shown() reports one dialog.
    pmtest::answerDialog(IDD_ABOUT)
        .expectText("VESKA")
        .expectText("Version 1.0.0")
        .expectText("archivers pkzip2 and pkunzip2")
        .run([](HWND dlg) {
            EXPECT_NE(WinWindowFromID(dlg, DID_OK), NULLHANDLE);
            EXPECT_NE(WinWindowFromID(dlg, IDC_ABOUT_HELP), NULLHANDLE);
            EXPECT_EQ(pmtest::windowText(dlg), "About VESKA");
        })
        .press(DID_OK);
    ShowAboutDialog();
    ASSERT_EQ(pmtest::shown().size(), 1u);
}

TEST_F(About, EscapeClosesIt)
{
    pmtest::answerDialog(IDD_ABOUT).run([](HWND dlg) {
        // Posting DID_CANCEL from CMDSRC_OTHER is the command a PM dialog gets for Esc. The dialog
        // must close on it just as on OK.
        WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    });
    ShowAboutDialog();
    ASSERT_EQ(pmtest::shown().size(), 1u);
}

}  // namespace
