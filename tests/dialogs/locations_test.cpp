// The Program locations dialog: refusing a missing or a non-runnable program, storing good ones.
#include "dialogs_env.h"

#include "dlgs.h"
#include "globals.h"
#include "ids.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Each test gets two runnable scripts and a third file under root/tools. That directory is put
// first on PATH so bare names resolve there.
class ProgramLocations : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Two programs that run here, and a DOS program that does not.
        WriteFile(root / "tools/zipper", "#!/bin/sh\nexit 0\n", true);
        WriteFile(root / "tools/unzipper", "#!/bin/sh\nexit 0\n", true);
        // The length is passed explicitly because the bytes hold NULs, where a C-string
        // constructor would stop. The file is marked runnable, but its content begins with "MZ",
        // not a script line.
        WriteFile(root / "tools/OLDZIP.EXE", std::string("MZ\x90\x00\x03\x00\x00\x00", 8), true);
        const char* path = std::getenv("PATH");
        // getenv gives null when PATH is unset; an empty string is saved instead.
        savedPath = path != nullptr ? path : "";
        // The tools directory comes first, so its names win over same-named programs elsewhere on
        // PATH.
        setenv("PATH", ((root / "tools").string() + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override
    {
        // Restored so tests outside this fixture see the original PATH.
        setenv("PATH", savedPath.c_str(), 1);
        DialogTest::TearDown();
    }
    std::string savedPath;
};

TEST_F(ProgramLocations, ShowsTheCurrentNamesWithTheFocusOnTheFirst)
{
    // Preset names the dialog must show in its two fields.
    std::strcpy(PkzipProgram, "pkzip2");
    std::strcpy(PkunzipProgram, "pkunzip2");
    pmtest::answerDialog(IDD_LOCATIONS)
        .run([](HWND dlg) {
            EXPECT_EQ(ItemText(dlg, IDC_LOCATIONS_PKZIP), "pkzip2");
            EXPECT_EQ(ItemText(dlg, IDC_LOCATIONS_PKUNZIP), "pkunzip2");
            EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, IDC_LOCATIONS_PKZIP));
        })
        .press(DID_CANCEL);
    EXPECT_EQ(ShowLocationsDialog(), 0);
}

TEST_F(ProgramLocations, RefusesAMissingProgramAndStoresNothing)
{
    pmtest::answerDialog(IDD_LOCATIONS)
        .setText(IDC_LOCATIONS_PKZIP, "zipper")
        .setText(IDC_LOCATIONS_PKUNZIP, "nosuchunzip")
        .press(DID_OK);
    // Only the unzip name is missing. The dialog opens again, and after Cancel nothing is kept,
    // not even the valid zip name.
    pmtest::answerMessageBox(0).expectText("Could not find nosuchunzip").press(MBID_OK);
    pmtest::answerDialog(IDD_LOCATIONS).press(DID_CANCEL);
    EXPECT_EQ(ShowLocationsDialog(), 0);
    EXPECT_STREQ(PkzipProgram, "");
    EXPECT_FALSE(ProfileHas("PKZIP"));
    EXPECT_FALSE(ProfileHas("PKUNZIP"));
}

TEST_F(ProgramLocations, RefusesAProgramThatCannotRunHere)
{
    // Written without the runnable flag, so it keeps the default mode.
    WriteFile(root / "tools/plainunzip", "#!/bin/sh\nexit 0\n");
    struct Case {
        std::string pkzip;
        std::string pkunzip;
        std::string refused;
    } cases[] = {
        {(root / "tools/OLDZIP.EXE").string(), "unzipper", (root / "tools/OLDZIP.EXE").string()},
        {"zipper", "plainunzip", "plainunzip"},   // a script without permission to run
    };
    for (const Case& c : cases) {
        pmtest::answerDialog(IDD_LOCATIONS)
            .setText(IDC_LOCATIONS_PKZIP, c.pkzip)
            .setText(IDC_LOCATIONS_PKUNZIP, c.pkunzip)
            .press(DID_OK);
        pmtest::answerMessageBox(0).expectText(c.refused + " cannot be run under OS/2").press(MBID_OK);
        pmtest::answerDialog(IDD_LOCATIONS).press(DID_CANCEL);
        EXPECT_EQ(ShowLocationsDialog(), 0) << c.refused;
    }
    EXPECT_FALSE(ProfileHas("PKZIP"));
    EXPECT_FALSE(ProfileHas("PKUNZIP"));
}

// Both names are missing, but only the first is reported. The dialog comes back with the second
// field still holding its text.
TEST_F(ProgramLocations, AFailingArchiverStopsTheCheckAtIt)
{
    pmtest::answerDialog(IDD_LOCATIONS)
        .setText(IDC_LOCATIONS_PKZIP, "nosuchzip")
        .setText(IDC_LOCATIONS_PKUNZIP, "nosuchunzip")
        .press(DID_OK);
    pmtest::answerMessageBox(0).expectText("Could not find nosuchzip").press(MBID_OK);
    pmtest::answerDialog(IDD_LOCATIONS)
        .run([](HWND dlg) { EXPECT_EQ(ItemText(dlg, IDC_LOCATIONS_PKUNZIP), "nosuchunzip"); })
        .press(DID_CANCEL);
    ShowLocationsDialog();
    ASSERT_EQ(MessageTexts().size(), 1u);
}

TEST_F(ProgramLocations, StoresNamesOnThePathAsTypedAndRelativePathsMadeAbsolute)
{
    pmtest::answerDialog(IDD_LOCATIONS)
        .setText(IDC_LOCATIONS_PKZIP, "zipper")
        .setText(IDC_LOCATIONS_PKUNZIP, "../tools/unzipper")
        .press(DID_OK);
    // Acceptance returns 1 and stores both names.
    EXPECT_EQ(ShowLocationsDialog(), 1);
    // The relative name is resolved against the working directory root/work: "../tools/unzipper"
    // becomes root/tools/unzipper. The bare "zipper" is kept as typed, although it was found on
    // PATH.
    std::string absolute = (root / "tools/unzipper").string();
    EXPECT_STREQ(PkzipProgram, "zipper");
    EXPECT_EQ(PkunzipProgram, absolute);
    // Both profile values carry their terminating NUL.
    EXPECT_EQ(ProfileBytes("PKZIP"), std::string("zipper") + '\0');
    EXPECT_EQ(ProfileBytes("PKUNZIP"), absolute + '\0');
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(ProgramLocations, ANameThatFillsTheWholeFieldIsRefusedNotCut)
{
    // 1 + 269 = 270 characters, which the program must refuse outright rather than shorten.
    std::string longName = "/" + std::string(269, 'z');
    pmtest::answerDialog(IDD_LOCATIONS)
        .setText(IDC_LOCATIONS_PKZIP, longName)
        .setText(IDC_LOCATIONS_PKUNZIP, "unzipper")
        .press(DID_OK);
    pmtest::answerMessageBox(0).expectText("Program name too long").press(MBID_OK);
    pmtest::answerDialog(IDD_LOCATIONS).press(DID_CANCEL);
    EXPECT_EQ(ShowLocationsDialog(), 0);
}

TEST_F(ProgramLocations, MakeProgramNameAbsoluteLeavesBareAndAbsoluteNamesAlone)
{
    // Bare and absolute names stay unchanged. A name containing a slash is resolved from root/work
    // with "." and ".." removed: "../x/../y/pkzip2" goes root, root/x, root, root/y, giving
    // root/y/pkzip2.
    struct Case {
        const char* typed;
        std::string stored;
    } cases[] = {
        {"pkzip2", "pkzip2"},
        {"/usr/bin/pkzip2", "/usr/bin/pkzip2"},
        {"bin/pkzip2", (root / "work/bin/pkzip2").string()},
        {"./pkzip2", (root / "work/pkzip2").string()},
        {"../x/../y/pkzip2", (root / "y/pkzip2").string()},
    };
    for (const Case& c : cases) {
        // A buffer of the program's size, because MakeProgramNameAbsolute rewrites the name in
        // place.
        char name[PathBufferSize];
        std::strcpy(name, c.typed);
        EXPECT_TRUE(MakeProgramNameAbsolute(name)) << c.typed;
        EXPECT_EQ(name, c.stored) << c.typed;
    }
}

}  // namespace

