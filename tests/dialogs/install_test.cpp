// Installation into the desktop: the ZIP association, the menu entry, and installing twice.
#include "dialogs_env.h"

#include "dlgs.h"
#include "globals.h"
#include "ids.h"

#include <filesystem>

namespace {

using Installation = DialogTest;

// The message the second installation must show, matched in full.
const char EntryExists[] =
    "Could not add VESKA to your default program group window\nProbable cause: entry already exists";

TEST_F(Installation, WritesTheAssociationAndTheDesktopEntry)
{
    // The answer is queued before the call, because ShowInstallDialog blocks in the modal dialog.
    pmtest::answerDialog(IDD_INSTALL).press(DID_OK);
    ShowInstallDialog();

    std::string program = BuildProgramDir() + "veska";
    // The association value is the program directory plus "veska", stored with its terminating
    // NUL.
    EXPECT_EQ(ProfileBytes("*.ZIP", "PM_ASSOC_FILTER"), program + '\0');
    // The mimeapps.list under root/config must map ZIP files to the entry written under root/data.
    std::string mimeapps = ReadFile(root / "config/mimeapps.list");
    EXPECT_NE(mimeapps.find("application/zip=veska.desktop;"), std::string::npos) << mimeapps;
    std::string entry = ReadFile(root / "data/applications/veska.desktop");
    EXPECT_NE(entry.find("Name=VESKA\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Exec=" + program + " %f\n"), std::string::npos) << entry;
    // The entry's working directory is the home directory under root.
    EXPECT_NE(entry.find("Path=" + (root / "home").string() + "\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Icon=" + BuildProgramDir() + "veska.png\n"), std::string::npos) << entry;
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(Installation, InstallingTwiceRewritesTheAssociationAndReportsTheEntry)
{
    pmtest::answerDialog(IDD_INSTALL).press(DID_OK);
    ShowInstallDialog();
    // Kept to check that the second installation leaves the entry byte for byte.
    std::string firstEntry = ReadFile(root / "data/applications/veska.desktop");

    pmtest::answerDialog(IDD_INSTALL).press(DID_OK);
    // Answers are consumed in the order the windows appear: first the dialog, then the message box
    // it raises.
    pmtest::answerMessageBox(0).expectText(EntryExists).press(MBID_OK);
    ShowInstallDialog();

    EXPECT_EQ(ProfileBytes("*.ZIP", "PM_ASSOC_FILTER"), BuildProgramDir() + "veska" + '\0');
    EXPECT_EQ(ReadFile(root / "data/applications/veska.desktop"), firstEntry);
    ASSERT_EQ(MessageTexts().size(), 1u);
    std::string mimeapps = ReadFile(root / "config/mimeapps.list");
    // The first and last positions match only if "application/zip" occurs once, so installing
    // again adds no second line.
    EXPECT_EQ(mimeapps.find("application/zip"), mimeapps.rfind("application/zip")) << mimeapps;
}

// Installed from the package, the program is in the menus through the package's own entry:
// accepting the dialog, even twice, only makes that entry the program for ZIP files.
TEST_F(Installation, WithTheInstallationsOwnEntryOnlyTheAssociationIsSet)
{
    std::string program = BuildProgramDir() + "veska";
    // An entry under the VESKA_DESKTOP_ID name whose Exec runs the same program.
    WriteFile(root / "data/applications" / VESKA_DESKTOP_ID,
              "[Desktop Entry]\nType=Application\nName=VESKA\nExec=" + program + " %f\n");
    // Two rounds: the second must neither report an existing entry nor create a separate one.
    for (int time = 0; time < 2; ++time) {
        pmtest::answerDialog(IDD_INSTALL).press(DID_OK);
        ShowInstallDialog();
    }
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_FALSE(std::filesystem::exists(root / "data/applications/veska.desktop"));
    std::string mimeapps = ReadFile(root / "config/mimeapps.list");
    // The association names the existing entry, not the file the program would write itself.
    EXPECT_NE(mimeapps.find(std::string("application/zip=") + VESKA_DESKTOP_ID + ";"), std::string::npos) << mimeapps;
    EXPECT_EQ(ProfileBytes("*.ZIP", "PM_ASSOC_FILTER"), program + '\0');
}

TEST_F(Installation, CancelInstallsNothing)
{
    pmtest::answerDialog(IDD_INSTALL).press(DID_CANCEL);
    ShowInstallDialog();
    EXPECT_FALSE(ProfileHas("*.ZIP", "PM_ASSOC_FILTER"));
    EXPECT_FALSE(std::filesystem::exists(root / "config/mimeapps.list"));
    EXPECT_FALSE(std::filesystem::exists(root / "data/applications/veska.desktop"));
}

TEST_F(Installation, WithoutAProgramDirectoryTheProgramIsNamedAlone)
{
    // With an empty program directory, the association and the Exec line use the bare name
    // "veska".
    ProgramDir = "";
    // Called directly, without the dialog, so no answer is queued.
    InstallIntoDesktop(ClientWindow);
    EXPECT_EQ(ProfileBytes("*.ZIP", "PM_ASSOC_FILTER"), std::string("veska") + '\0');
    std::string entry = ReadFile(root / "data/applications/veska.desktop");
    EXPECT_NE(entry.find("Exec=veska %f\n"), std::string::npos) << entry;
}

TEST_F(Installation, TheDialogShowsItsQuestion)
{
    std::string text;
    pmtest::answerDialog(IDD_INSTALL).run([&](HWND dlg) { text = ItemText(dlg, IDC_INSTALL_TEXT); }).press(DID_CANCEL);
    ShowInstallDialog();
    // The expected text begins with a newline, and its paragraphs are separated by a blank line.
    EXPECT_EQ(text,
              "\nAdd VESKA to the first Program Group in the Desktop Manager (usually \"Group - Main\") "
              "and set a File Manager association for *.ZIP files?\n\nPress F1 or click on the Help "
              "button for complete installation information.");
}

}  // namespace
