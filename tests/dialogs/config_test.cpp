// The Configuration and Defaults dialogs: what they show, their enabling rules, what they change.
#include "dialogs_env.h"

#include "dlgs.h"
#include "globals.h"
#include "ids.h"
#include "list.h"
#include "options.h"
#include "pmprf.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

using Configuration = DialogTest;
using Defaults = DialogTest;

bool HasFocus(HWND dlg, USHORT id) { return WinQueryFocus(HWND_DESKTOP) == WinWindowFromID(dlg, id); }

bool SameRecord(const OptionsRecord& a, const OptionsRecord& b)
{
    // Compares the two records byte by byte, so a change in any field fails it.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(Configuration, CurrentSubdirectoryModeDisablesTheDirectoryUntilTheOtherButtonIsSelected)
{
    // ExtractTo holds text but the options start in current-subdirectory mode. The field must show
    // empty and disabled, and Cancel must leave both the options and ExtractTo as they were.
    std::strcpy(ExtractTo, "/old/place");
    pmtest::answerDialog(IDD_CONFIG)
        .run([](HWND dlg) {
            EXPECT_TRUE(IsChecked(dlg, IDC_CONFIG_CURRENT));
            EXPECT_FALSE(IsChecked(dlg, IDC_CONFIG_SPECIFIED));
            EXPECT_TRUE(HasFocus(dlg, IDC_CONFIG_CURRENT));
            EXPECT_FALSE(IsEnabled(dlg, IDC_CONFIG_EXTRACT_TO));
            EXPECT_EQ(ItemText(dlg, IDC_CONFIG_EXTRACT_TO), "");
            EXPECT_FALSE(IsChecked(dlg, IDC_CONFIG_AUTO_OPEN));
            EXPECT_TRUE(IsChecked(dlg, IDC_CONFIG_LOWERCASE));
            EXPECT_FALSE(IsChecked(dlg, IDC_CONFIG_LOG));
            EXPECT_FALSE(IsChecked(dlg, IDC_CONFIG_CHANGE_DIR));
        })
        .click(IDC_CONFIG_SPECIFIED)
        .run([](HWND dlg) {
            EXPECT_FALSE(IsChecked(dlg, IDC_CONFIG_CURRENT));
            EXPECT_TRUE(IsEnabled(dlg, IDC_CONFIG_EXTRACT_TO));
        })
        .click(IDC_CONFIG_CURRENT)
        .run([](HWND dlg) { EXPECT_FALSE(IsEnabled(dlg, IDC_CONFIG_EXTRACT_TO)); })
        .press(DID_CANCEL);
    ShowConfigDialog();
    EXPECT_TRUE(SameRecord(Options, DistributionDefaults));
    EXPECT_STREQ(ExtractTo, "/old/place");
}

TEST_F(Configuration, SpecifiedDirectoryIsShownFocusedAndKept)
{
    // In specified mode the focus goes to the Specified button and the field shows ExtractTo. OK
    // stores the edited text.
    Options.ExtractToSpecified = 1;
    std::strcpy(ExtractTo, "/data/out");
    pmtest::answerDialog(IDD_CONFIG)
        .run([](HWND dlg) {
            EXPECT_TRUE(IsChecked(dlg, IDC_CONFIG_SPECIFIED));
            EXPECT_TRUE(HasFocus(dlg, IDC_CONFIG_SPECIFIED));
            EXPECT_TRUE(IsEnabled(dlg, IDC_CONFIG_EXTRACT_TO));
            EXPECT_EQ(ItemText(dlg, IDC_CONFIG_EXTRACT_TO), "/data/out");
        })
        .setText(IDC_CONFIG_EXTRACT_TO, "/data/new place")
        .press(DID_OK);
    ShowConfigDialog();
    EXPECT_EQ(Options.ExtractToSpecified, 1);
    EXPECT_STREQ(ExtractTo, "/data/new place");
}

TEST_F(Configuration, CurrentSubdirectoryKeepsTheOldTextButNoLongerShowsIt)
{
    Options.ExtractToSpecified = 1;
    std::strcpy(ExtractTo, "/x");
    // Switching back to Current keeps ExtractTo's old text. When the dialog is reopened, the field
    // is empty and disabled.
    pmtest::answerDialog(IDD_CONFIG).click(IDC_CONFIG_CURRENT).press(DID_OK);
    ShowConfigDialog();
    EXPECT_EQ(Options.ExtractToSpecified, 0);
    EXPECT_STREQ(ExtractTo, "/x");

    pmtest::answerDialog(IDD_CONFIG)
        .run([](HWND dlg) {
            EXPECT_EQ(ItemText(dlg, IDC_CONFIG_EXTRACT_TO), "");
            EXPECT_FALSE(IsEnabled(dlg, IDC_CONFIG_EXTRACT_TO));
        })
        .press(DID_CANCEL);
    ShowConfigDialog();
}

TEST_F(Configuration, AnEmptyDirectoryIsRefusedAndTheDialogStaysOpen)
{
    // Answers are queued in the order windows should appear. The message box refuses the empty
    // text, and then the same dialog is answered again, with focus in the field.
    pmtest::answerDialog(IDD_CONFIG).click(IDC_CONFIG_SPECIFIED).setText(IDC_CONFIG_EXTRACT_TO, "").press(DID_OK);
    pmtest::answerMessageBox(0).expectText("No directory specified for Extract to").press(MBID_OK);
    pmtest::answerDialog(IDD_CONFIG)
        .run([](HWND dlg) { EXPECT_TRUE(HasFocus(dlg, IDC_CONFIG_EXTRACT_TO)); })
        .setText(IDC_CONFIG_EXTRACT_TO, "/srv/unpack")
        .press(DID_OK);
    ShowConfigDialog();
    EXPECT_EQ(Options.ExtractToSpecified, 1);
    EXPECT_STREQ(ExtractTo, "/srv/unpack");
}

// The field takes 270 characters; a text of 270 bytes or more would not fit ExtractTo whole.
TEST_F(Configuration, ADirectoryTooLongForTheBufferIsRefusedNotCut)
{
    // 150 two-byte characters plus "/" make 151 characters but 301 bytes. The 270-byte "/" + 269
    // x's is one past the limit. Both must be refused with the buffer untouched.
    std::string accented;
    for (int i = 0; i < 150; ++i)
        accented += "\xc3\xa9";
    for (const std::string& typed : {"/" + std::string(269, 'x'), "/" + accented}) {
        std::strcpy(ExtractTo, "/kept");
        pmtest::answerDialog(IDD_CONFIG).click(IDC_CONFIG_SPECIFIED).setText(IDC_CONFIG_EXTRACT_TO, typed).press(DID_OK);
        pmtest::answerMessageBox(0).expectText("Directory name too long (at most 269 characters)").press(MBID_OK);
        // After the refusal the dialog is cancelled. ExtractTo keeps "/kept", and specified mode
        // is never switched on.
        pmtest::answerDialog(IDD_CONFIG).press(DID_CANCEL);
        ShowConfigDialog();
        EXPECT_STREQ(ExtractTo, "/kept") << typed.size();
        EXPECT_EQ(Options.ExtractToSpecified, 0) << typed.size();
    }
}

TEST_F(Configuration, TheSwitchesChangeMemoryOnly)
{
    pmtest::answerDialog(IDD_CONFIG)
        .check(IDC_CONFIG_AUTO_OPEN)
        .check(IDC_CONFIG_LOG)
        .check(IDC_CONFIG_CHANGE_DIR)
        .press(DID_OK);
    ShowConfigDialog();
    EXPECT_EQ(Options.AutoOpenDialog, 1);
    EXPECT_EQ(Options.LogCommands, 1);
    EXPECT_EQ(Options.ChangeDirOnDrop, 1);
    // LowercaseNames is not clicked and stays at 1. No Options key is written to the profile.
    EXPECT_EQ(Options.LowercaseNames, 1);
    EXPECT_FALSE(ProfileHas("Options"));
    // Logging starts at the next start, not here.
    EXPECT_FALSE(std::filesystem::exists(root / "state/veska/veska.log"));
}

// The listing below is the real one: our cmd runs our pkzip2 on an archive made by Info-ZIP.
class ConfigurationListing : public Configuration {
protected:
    void SetUp() override
    {
        Configuration::SetUp();
        // COMSPEC and PkzipProgram point at the build's own cmd and pkzip2. zip runs in the
        // current directory, while ZipFileName points at work/Mixed.zip, so the two must be the
        // same place.
        setenv("COMSPEC", (BuildProgramDir() + "cmd").c_str(), 1);
        std::strcpy(PkzipProgram, (BuildProgramDir() + "pkzip2").c_str());
        WriteFile(root / "work/README.TXT", "read me\n");
        ASSERT_EQ(std::system("zip -q Mixed.zip README.TXT"), 0);
        std::strcpy(ZipFileName, (root / "work/Mixed.zip").c_str());
    }
    static bool Shows(const char* name)
    {
        // A substring match on each list line, so a name is found wherever it sits in the line.
        for (const std::string& line : ListLines(MainListBox))
            if (line.find(name) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(ConfigurationListing, SwitchingLowercaseNamesRelistsAtOnce)
{
    // Starts with uppercase names listed. Checking Lowercase and pressing OK must refresh the list
    // before ShowConfigDialog returns.
    Options.LowercaseNames = 0;
    RefreshListing();
    ASSERT_TRUE(Shows("README.TXT"));

    pmtest::answerDialog(IDD_CONFIG).check(IDC_CONFIG_LOWERCASE).press(DID_OK);
    ShowConfigDialog();
    EXPECT_TRUE(Shows("readme.txt"));
    EXPECT_FALSE(Shows("README.TXT"));
}

TEST_F(ConfigurationListing, OkWithoutAChangeDoesNotRelist)
{
    RefreshListing();
    // The marker line survives only if OK with nothing changed does not rebuild the list.
    WinSendMsg(MainListBox, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(const_cast<char*>("marker")));
    pmtest::answerDialog(IDD_CONFIG).press(DID_OK);
    ShowConfigDialog();
    EXPECT_TRUE(Shows("marker"));
}

TEST_F(Defaults, OkWithNeitherButtonSelectedRestoresTheDistributionDefaults)
{
    // OK with neither choice restores the defaults in memory and writes them to the profile as raw
    // Options bytes with the Version value shown. It removes ExtractTo, cx and SWPFrame but leaves
    // cy and the PKZIP string, which is stored with its terminating NUL.
    Options.SortCommand = 14;
    Options.LowercaseNames = 0;
    std::strcpy(ExtractTo, "/x");
    for (const char* key : {"ExtractTo", "cx", "cy", "SWPFrame"})
        PrfWriteProfileData(HINI_USERPROFILE, "VESKA", key, "abcd", 4);
    PrfWriteProfileString(HINI_USERPROFILE, "VESKA", "PKZIP", "pkzip2");
    pmtest::answerDialog(IDD_DEFAULTS)
        .run([](HWND dlg) {
            EXPECT_FALSE(IsChecked(dlg, IDC_DEFAULTS_SAVE));
            EXPECT_FALSE(IsChecked(dlg, IDC_DEFAULTS_RESTORE));
        })
        .press(DID_OK);
    ShowDefaultsDialog();
    EXPECT_TRUE(SameRecord(Options, DistributionDefaults));
    EXPECT_STREQ(ExtractTo, "");
    EXPECT_EQ(ProfileBytes("Options"), std::string(reinterpret_cast<const char*>(&DistributionDefaults), OptionsSize));
    EXPECT_EQ(ProfileBytes("Version"), std::string("\x03\x00", 2));
    for (const char* key : {"ExtractTo", "cx", "SWPFrame"})
        EXPECT_FALSE(ProfileHas(key)) << key;
    EXPECT_TRUE(ProfileHas("cy"));
    EXPECT_EQ(ProfileBytes("PKZIP"), std::string("pkzip2") + '\0');
}

// Every other dialog is centred over the main window; this one opens where its template puts
// it, near the desktop's left edge, wherever the main window is.
TEST_F(Defaults, OpensWhereItsTemplatePutsItNotOverTheMainWindow)
{
    // The main window is moved to x=500. Config, centred over it, lands right of 500, while
    // Defaults stays below 100.
    WinSetWindowPos(FrameWindow, HWND_TOP, 500, 200, 0, 0, SWP_MOVE);
    SWP defaults = {};
    SWP config = {};
    pmtest::answerDialog(IDD_DEFAULTS).run([&](HWND dlg) { WinQueryWindowPos(dlg, &defaults); }).press(DID_CANCEL);
    ShowDefaultsDialog();
    pmtest::answerDialog(IDD_CONFIG).run([&](HWND dlg) { WinQueryWindowPos(dlg, &config); }).press(DID_CANCEL);
    ShowConfigDialog();
    EXPECT_LT(defaults.x, 100);
    EXPECT_GT(config.x, 500);
}

TEST_F(Defaults, SaveCurrentOptionsStoresTheRecordAsItIs)
{
    Options.SortCommand = 14;
    std::strcpy(ExtractTo, "/unpack");
    pmtest::answerDialog(IDD_DEFAULTS).click(IDC_DEFAULTS_SAVE).press(DID_OK);
    ShowDefaultsDialog();
    EXPECT_EQ(ProfileBytes("Options"), std::string(reinterpret_cast<const char*>(&Options), OptionsSize));
    // The first stored byte is 14, so SortCommand is the record's first byte. ExtractTo is stored
    // with its terminating NUL.
    EXPECT_EQ(static_cast<unsigned char>(ProfileBytes("Options")[0]), 14);
    EXPECT_EQ(ProfileBytes("ExtractTo"), std::string("/unpack") + '\0');
}

TEST_F(Defaults, CancelChangesNothing)
{
    Options.SortCommand = 14;
    // Restore is clicked but Cancel pressed. Neither the options nor the profile may change.
    pmtest::answerDialog(IDD_DEFAULTS).click(IDC_DEFAULTS_RESTORE).press(DID_CANCEL);
    ShowDefaultsDialog();
    EXPECT_EQ(Options.SortCommand, 14);
    EXPECT_FALSE(ProfileHas("Options"));
}

}  // namespace
