// The first start: the Introduction, what it stores or does not store, then the Installation.
#include "dialogs_env.h"

#include "dlgs.h"
#include "globals.h"
#include "ids.h"
#include "options.h"
#include "pmprf.h"

#include <filesystem>

namespace {

using FirstRun = DialogTest;

// The whole stored Options value, spelled by Hex, that an accepted introduction writes. Comparing
// every byte catches any change to the stored defaults.
const char DefaultOptionsHex[] =
    "0f0012000100000000000000000000000100010001000000000000000000000000000000000000000000000000000000"
    "0000";

// Two lowercase digits per byte, high half first. For example, byte 0xa5 gives "a5" and byte 0x00
// gives "00".
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

TEST_F(FirstRun, IntroductionCancelledStoresNothingAndComesBack)
{
    // The answer is queued before LoadOptions runs, because the modal dialog opens inside that
    // call and waits for it.
    pmtest::answerDialog(IDD_INTRO).expectText("VESKA.TXT").press(DID_CANCEL);
    // A cancelled introduction returns 0 and leaves every settings key out of the profile.
    EXPECT_EQ(LoadOptions(), 0);
    for (const char* key : {"Version", "Options", "ExtractTo", "cx", "cy", "SWPFrame"})
        EXPECT_FALSE(ProfileHas(key)) << key;
    EXPECT_FALSE(std::filesystem::exists(root / "data/applications/veska.desktop"));

    // Nothing was stored, so a second start shows the introduction again; two recorded dialogs
    // prove both appeared.
    pmtest::answerDialog(IDD_INTRO).press(DID_CANCEL);
    EXPECT_EQ(LoadOptions(), 0);
    ASSERT_EQ(pmtest::shown().size(), 2u);
    EXPECT_EQ(pmtest::shown()[1].id, IDD_INTRO);
}

TEST_F(FirstRun, IntroductionClosedFromItsWindowMenuIsACancel)
{
    pmtest::answerDialog(IDD_INTRO).run([](HWND dlg) {
        // Posting WM_CLOSE closes the dialog the way its window menu would, without pressing a
        // button.
        WinPostMsg(dlg, WM_CLOSE, MPVOID, MPVOID);
    });
    EXPECT_EQ(LoadOptions(), 0);
    EXPECT_FALSE(ProfileHas("Version"));
}

TEST_F(FirstRun, IntroductionShowsItsThreeLines)
{
    std::string shownText;
    pmtest::answerDialog(IDD_INTRO)
        .run([&](HWND dlg) { shownText = ItemText(dlg, IDC_INTRO_TEXT); })
        .press(DID_CANCEL);
    ShowIntroDialog();
    EXPECT_EQ(shownText,
              "VESKA\n\nIf you have not read the introductory information in the file VESKA.TXT, "
              "please read it now.  Alternately, press F1 or click on the Help button to access "
              "the \"Quick Start\" section in the online help.");
}

TEST_F(FirstRun, IntroductionAcceptedStoresTheDefaultsThenOffersInstallation)
{
    pmtest::answerDialog(IDD_INTRO).press(DID_OK);
    pmtest::answerDialog(IDD_INSTALL).expectText("association for *.ZIP files").press(DID_CANCEL);
    EXPECT_EQ(LoadOptions(), 1);

    ASSERT_EQ(pmtest::shown().size(), 2u);
    EXPECT_EQ(pmtest::shown()[0].id, IDD_INTRO);
    EXPECT_EQ(pmtest::shown()[1].id, IDD_INSTALL);
    // Version is stored as exactly two bytes.
    EXPECT_EQ(Hex(ProfileBytes("Version")), "0300");
    EXPECT_EQ(Hex(ProfileBytes("Options")), DefaultOptionsHex);
    // ExtractTo is stored as one NUL byte: an empty string with its terminator.
    EXPECT_EQ(ProfileBytes("ExtractTo"), std::string(1, '\0'));
    EXPECT_EQ(ProfileBytes("cx").size(), 4u);
    EXPECT_EQ(ProfileBytes("cy").size(), 4u);
    EXPECT_EQ(ProfileBytes("SWPFrame").size(), 18u);
    // Installation was cancelled: nothing of it is on the desktop.
    EXPECT_FALSE(ProfileHas("*.ZIP", "PM_ASSOC_FILTER"));
    EXPECT_FALSE(std::filesystem::exists(root / "data/applications/veska.desktop"));

    // The next start reads the settings and shows no dialog at all.
    EXPECT_EQ(LoadOptions(), 1);
    EXPECT_EQ(pmtest::shown().size(), 2u);
}

TEST_F(FirstRun, AProfileOfAnotherVersionIsAFirstRun)
{
    USHORT oldVersion = 2;
    // A profile written under another version, with a short Options value and a stored PKZIP name.
    PrfWriteProfileData(HINI_USERPROFILE, "VESKA", "Version", &oldVersion, sizeof oldVersion);
    PrfWriteProfileData(HINI_USERPROFILE, "VESKA", "Options", "\x0e\x00", 2);
    PrfWriteProfileString(HINI_USERPROFILE, "VESKA", "PKZIP", "oldzip");
    pmtest::answerDialog(IDD_INTRO).press(DID_OK);
    pmtest::answerDialog(IDD_INSTALL).press(DID_CANCEL);
    EXPECT_EQ(LoadOptions(), 1);
    // The old values are not taken over: Options becomes the defaults and the PKZIP name is not
    // loaded.
    EXPECT_EQ(Hex(ProfileBytes("Options")), DefaultOptionsHex);
    EXPECT_STREQ(PkzipProgram, "");
}

TEST_F(FirstRun, TheIntroductoryFileIsInTheProgramDirectory)
{
    // Reads the real file from the build's program directory, not a test copy.
    std::string text = ReadFile(BuildProgramDir() + "VESKA.TXT");
    EXPECT_NE(text.find("VESKA"), std::string::npos);
    EXPECT_NE(text.find("Quick Start"), std::string::npos);
    EXPECT_NE(text.find("Program locations"), std::string::npos);
}

}  // namespace
