// Start-up outcomes: the command line, the placement, refused starts and what each one stores.
#include "shell_fixture.h"

#include "ids.h"
#include "win.h"

#include <cctype>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The frame's current position, size and state flags.
SWP FramePlacement()
{
    SWP placement = {};
    WinQueryWindowPos(FrameWindow, &placement);
    return placement;
}

// A stored value of the wrong size is reported; at most sizeof SWP bytes are copied, and the rest
// stay zero.
SWP StoredPlacement(const std::string& bytes)
{
    SWP placement = {};
    EXPECT_EQ(bytes.size(), sizeof placement);
    std::memcpy(&placement, bytes.data(), std::min(bytes.size(), sizeof placement));
    return placement;
}

// The screen size the program stores next to the placement.
LONG FullScreen(SHORT value) { return WinQuerySysValue(HWND_DESKTOP, value); }

}  // namespace

TEST_F(ShellTest, ArchiveNamedOnTheCommandLineIsListedWithItsFullPathInTheTitle)
{
    WritePastFirstRun();
    std::string archive = MakeArchive("three.zip", ThreeMembers);
    // A relative name resolves against the working directory, so the title holds the full path
    // MakeArchive returned.
    ASSERT_EQ(Start({"three.zip"}), 1);
    Resize(1000, 400);
    EXPECT_EQ(Title(), "VESKA - " + archive);
    // The default sort keeps the archive's order, b, a, c, unlike any of the other four orders.
    EXPECT_EQ(Names(), (std::vector<std::string>{"b.txt", "a.dat", "c.bin"}));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), MainListBox);
}

TEST_F(ShellTest, ArchiveNameWithoutExtensionIsOpenedWithZipAppended)
{
    WritePastFirstRun();
    std::string archive = MakeArchive("three.zip", ThreeMembers);
    // "three" is completed to "three.zip"; the second argument has no effect on the archive
    // chosen.
    ASSERT_EQ(Start({"three", "ignored.zip"}), 1);
    EXPECT_EQ(std::string(ZipFileName), archive);
    EXPECT_EQ(Names().size(), 3u);
}

TEST_F(ShellTest, ArchiveThatDoesNotExistBecomesTheArchiveWithNothingListed)
{
    WritePastFirstRun();
    // A missing archive is taken as the archive to create: Add is enabled, Delete is not, since
    // nothing is listed.
    ASSERT_EQ(Start({"new"}), 1);
    EXPECT_EQ(std::string(ZipFileName), Work() + "/new.zip");
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(ButtonEnabled(IDM_ADD));
    EXPECT_FALSE(ButtonEnabled(IDM_DELETE));
    EXPECT_EQ(pmtest::shown().size(), 0u) << "a missing archive is no error";
}

TEST_F(ShellTest, EmptyArgumentStartsWithoutArchive)
{
    WritePastFirstRun();
    // An empty argument starts just as no argument does.
    ASSERT_EQ(Start({""}), 1);
    EXPECT_EQ(std::string(ZipFileName), "");
    EXPECT_EQ(Title(), "VESKA");
    EXPECT_TRUE(pmtest::shown().empty());
}

// The test's name, the command-line argument, and the text the message box must show.
struct RefusedName {
    const char* Name;
    const char* Argument;
    const char* Message;
};

void PrintTo(const RefusedName& c, std::ostream* out) { *out << c.Name; }

class RefusedNameTest : public ShellTest, public ::testing::WithParamInterface<RefusedName> {};

TEST_P(RefusedNameTest, NameIsRefusedWithItsMessageAndTheProgramStartsWithoutArchive)
{
    WritePastFirstRun();
    // Both directories exist, so "old.dir" as typed and "folder" once completed with ".zip" name a
    // directory.
    fs::create_directories(root / "work" / "old.dir");
    fs::create_directories(root / "work" / "folder.zip");
    // The box is answered with OK; the program still starts, with no archive and Add disabled.
    pmtest::answerMessageBox(0).expectText(GetParam().Message).press(MBID_OK);
    ASSERT_EQ(Start({GetParam().Argument}), 1);
    EXPECT_EQ(std::string(ZipFileName), "");
    EXPECT_EQ(Title(), "VESKA");
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(ButtonEnabled(IDM_ADD));
}

// A component of 260 characters, refused as an invalid name.
const std::string LongComponent(260, 'n');
// A name of 266 characters, which leaves no room to append ".zip".
const std::string TooLongForExtension(266, 'm');

INSTANTIATE_TEST_SUITE_P(
    CommandLine, RefusedNameTest,
    ::testing::Values(
        RefusedName{"Directory", "old.dir", "old.dir is a directory"},
        RefusedName{"DirectoryAfterCompletion", "folder", "folder.zip is a directory"},
        RefusedName{"Star", "*.zip", "Wildcards not allowed in fileid *.zip"},
        RefusedName{"QuestionMark", "arch?", "Wildcards not allowed in fileid arch?.zip"},
        RefusedName{"LongComponent", LongComponent.c_str(), "Invalid fileid: nnnnnnnn"},
        RefusedName{"NoRoomForExtension", TooLongForExtension.c_str(), "Fileid too long"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The parameter is the whole argument list, so /icon can be tried with and without an archive
// after it.
class IconSwitchTest : public ShellTest,
                       public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(IconSwitchTest, StartsMinimizedWithNothingOpenedOrListed)
{
    WritePastFirstRun();
    MakeArchive("three.zip", ThreeMembers);
    ASSERT_EQ(Start(GetParam()), 1);
    // Even with three.zip named after /icon, nothing is opened while the window starts minimized.
    EXPECT_TRUE(FramePlacement().fs & SWP_MINIMIZE);
    EXPECT_EQ(std::string(ZipFileName), "");
    EXPECT_EQ(Title(), "VESKA");
    EXPECT_TRUE(Lines().empty());
    for (USHORT button : {IDM_ADD, IDM_DELETE, IDM_EXTRACT, IDM_VIEW})
        EXPECT_FALSE(ButtonEnabled(button)) << button;
}

INSTANTIATE_TEST_SUITE_P(AnyCase, IconSwitchTest,
                         ::testing::Values(std::vector<std::string>{"/icon"},
                                           std::vector<std::string>{"/ICON"},
                                           std::vector<std::string>{"/IcOn"},
                                           std::vector<std::string>{"/icon", "three.zip"}),
                         [](const auto& info) {
                             // The test name keeps letters and digits and turns the rest into '_':
                             // {"/icon", "three.zip"} gives "_icon_three_zip".
                             std::string name;
                             for (const std::string& word : info.param)
                                 for (char c : word)
                                     name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST_F(ShellTest, IconWithAutoOpenOffersTheOpenDialogOnlyWhenFirstRestored)
{
    OptionsRecord options = DistributionDefaults;
    options.AutoOpenDialog = 1;
    WritePastFirstRun(options);
    ASSERT_EQ(Start({"/icon"}), 1);
    // The Open dialog is not offered while the window is minimized.
    EXPECT_TRUE(pmtest::shown().empty()) << "no Open dialog while minimized";
    // The answer is queued before the restore, so the dialog that comes with the first restore is
    // cancelled.
    pmtest::answerDialog(IDD_FILEOPEN).press(DID_CANCEL);
    WinSetWindowPos(FrameWindow, HWND_TOP, 0, 0, 0, 0, SWP_RESTORE);
    Settle();
    ASSERT_EQ(pmtest::shown().size(), 1u);
    EXPECT_EQ(pmtest::shown()[0].id, IDD_FILEOPEN);
    EXPECT_FALSE(FramePlacement().fs & SWP_MINIMIZE);
    EXPECT_EQ(Title(), "VESKA");
}

TEST_F(ShellTest, PlacementSavedAtThisScreenSizeIsRestored)
{
    WritePastFirstRun();
    LONG cx = FullScreen(SV_CXFULLSCREEN);
    LONG cy = FullScreen(SV_CYFULLSCREEN);
    WriteProfile(KeyCx, &cx, sizeof cx);
    WriteProfile(KeyCy, &cy, sizeof cy);
    // The fields in order are flags, cy, cx, y, x, so this stores height 310, width 620, y 120 and
    // x 40, as read back below.
    SWP stored = {SWP_SIZE | SWP_MOVE, 310, 620, 120, 40, 0, 0};
    WriteProfile(KeySwpFrame, &stored, sizeof stored);
    ASSERT_EQ(Start(), 1);
    SWP now = FramePlacement();
    EXPECT_EQ(now.cx, 620);
    EXPECT_EQ(now.cy, 310);
    EXPECT_EQ(now.x, 40);
    EXPECT_EQ(now.y, 120);
}

TEST_F(ShellTest, PlacementSavedAtAnotherScreenSizeGivesTheDefaultPlacement)
{
    WritePastFirstRun();
    // One pixel wider than the screen: a stored placement made at another screen size is ignored.
    LONG cx = FullScreen(SV_CXFULLSCREEN) + 1;
    LONG cy = FullScreen(SV_CYFULLSCREEN);
    WriteProfile(KeyCx, &cx, sizeof cx);
    WriteProfile(KeyCy, &cy, sizeof cy);
    SWP stored = {SWP_SIZE | SWP_MOVE, 310, 620, 120, 40, 0, 0};
    WriteProfile(KeySwpFrame, &stored, sizeof stored);
    ASSERT_EQ(Start(), 1);
    SWP now = FramePlacement();
    // The default size is 70 character widths by 15.5 character heights plus 7 pixels.
    EXPECT_EQ(now.cx, 70 * CharWidth);
    EXPECT_EQ(now.cy, 15 * CharHeight + CharHeight / 2 + 7);
    // The window system may keep a frame's border on the screen at the very left edge.
    EXPECT_LE(now.x, 2);
    EXPECT_GT(now.y, 0) << "the row of icons at the bottom stays free";
}

TEST_F(ShellTest, WindowSavedMaximizedComesBackMaximized)
{
    WritePastFirstRun();
    LONG cx = FullScreen(SV_CXFULLSCREEN);
    LONG cy = FullScreen(SV_CYFULLSCREEN);
    WriteProfile(KeyCx, &cx, sizeof cx);
    WriteProfile(KeyCy, &cy, sizeof cy);
    // Only the maximize flag counts; the small sizes stored with it do not prevent it.
    SWP stored = {SWP_MAXIMIZE, 10, 10, 5, 5, 0, 0};
    WriteProfile(KeySwpFrame, &stored, sizeof stored);
    ASSERT_EQ(Start(), 1);
    EXPECT_TRUE(FramePlacement().fs & SWP_MAXIMIZE);
}

TEST_F(ShellTest, NormalEndStoresSettingsAndPlacement)
{
    WritePastFirstRun();
    ASSERT_EQ(Start(), 1);
    // A new size and a changed sort order, both expected in the profile once the program ends.
    Resize(640, 330);
    ChooseMenu(IDM_SORT_NAME);
    Settle();
    Quit();
    SWP stored = StoredPlacement(ProfileValue(KeySwpFrame));
    EXPECT_EQ(stored.cx, 640);
    EXPECT_EQ(stored.cy, 330);
    LONG cx = 0;
    std::string cxBytes = ProfileValue(KeyCx);
    ASSERT_EQ(cxBytes.size(), sizeof cx);
    std::memcpy(&cx, cxBytes.data(), sizeof cx);
    EXPECT_EQ(cx, FullScreen(SV_CXFULLSCREEN));
    std::string options = ProfileValue(KeyOptions);
    ASSERT_EQ(options.size(), OptionsSize);
    // The first byte of the stored record holds the sort command.
    EXPECT_EQ(static_cast<unsigned char>(options[0]), IDM_SORT_NAME) << "the sort order is stored";
}

TEST_F(ShellTest, ClosingWhileMinimizedLeavesThePreviousPlacement)
{
    WritePastFirstRun();
    // A placement is stored first, so it can be compared byte for byte after the minimized close.
    SWP stored = {SWP_SIZE | SWP_MOVE, 310, 620, 120, 40, 0, 0};
    WriteProfile(KeySwpFrame, &stored, sizeof stored);
    std::string before = ProfileValue(KeySwpFrame);
    ASSERT_EQ(Start(), 1);
    WinSetWindowPos(FrameWindow, HWND_TOP, 0, 0, 0, 0, SWP_MINIMIZE);
    Settle();
    Quit();
    EXPECT_EQ(ProfileValue(KeySwpFrame), before);
}

TEST_F(ShellTest, MissingHelpLibraryEndsTheStartStoringNothing)
{
    WritePastFirstRun();
    fs::create_directories(root / "nohelp");
    std::string directory = (root / "nohelp").string() + "/";
    // A directory without veska.hlp makes the help library missing.
    setenv("VESKADIR", directory.c_str(), 1);
    pmtest::answerMessageBox(1).expectText("Help not available").press(MBID_OK);
    std::vector<std::string> words = {ProgramDir() + "/veska", "whatever.zip"};
    char* argv[] = {words[0].data(), words[1].data(), nullptr};
    // VeskaMain is run directly; its 0 means the start ended.
    EXPECT_EQ(VeskaMain(2, argv), 0);
    ASSERT_EQ(pmtest::shown().size(), 1u) << "no internal-error report follows";
    // The box title is the library's path, a carriage return, then "Help Creation Error".
    EXPECT_EQ(pmtest::shown()[0].title, directory + "veska.hlp\rHelp Creation Error");
    EXPECT_FALSE(ProfileHas(KeySwpFrame));
    EXPECT_FALSE(ProfileHas(KeyCx));
}

TEST_F(ShellTest, DamagedHelpLibraryEndsTheStartWithItsOwnMessage)
{
    WritePastFirstRun();
    fs::create_directories(root / "badhelp");
    // A plain text file in place of the help library.
    std::ofstream(root / "badhelp" / "veska.hlp") << "not a help library\n";
    setenv("VESKADIR", ((root / "badhelp").string() + "/").c_str(), 1);
    pmtest::answerMessageBox(1).expectText("Help Terminated Due to Error").press(MBID_OK);
    EXPECT_EQ(Start(), 0);
    EXPECT_EQ(pmtest::shown().size(), 1u);
    EXPECT_FALSE(ProfileHas(KeySwpFrame));
}

TEST_F(ShellTest, CancelledIntroductionOnTheFirstRunStoresNothing)
{
    // No profile is written, so this is a first run and the introduction is shown.
    pmtest::answerDialog(IDD_INTRO).press(DID_CANCEL);
    EXPECT_EQ(Start(), 0);
    EXPECT_FALSE(ProfileHas(KeyVersion));
    EXPECT_FALSE(ProfileHas(KeyOptions));
    EXPECT_FALSE(ProfileHas(KeySwpFrame));
}

// The desktop session may ask the program to save while the start-up still waits for the
// user; a start-up that is then refused must still have stored nothing.
void AskToSave(HWND) { WinSendMsg(ClientWindow, WM_SAVEAPPLICATION, MPVOID, MPVOID); }

TEST_F(ShellTest, SessionSaveDuringTheIntroductionStoresNothingWhenItIsCancelled)
{
    // The save request is sent while the introduction is still open, before it is cancelled.
    pmtest::answerDialog(IDD_INTRO).run(AskToSave).press(DID_CANCEL);
    EXPECT_EQ(Start(), 0);
    EXPECT_FALSE(ProfileHas(KeyVersion));
    EXPECT_FALSE(ProfileHas(KeyOptions));
    EXPECT_FALSE(ProfileHas(KeySwpFrame));
}

TEST_F(ShellTest, SessionSaveWhileHelpIsMissingLeavesTheStoredSettingsAlone)
{
    OptionsRecord options = DistributionDefaults;
    // A sort order unlike that of the reset record, so a record written back unread would change
    // the stored bytes.
    options.SortCommand = IDM_SORT_SIZE;
    WritePastFirstRun(options);
    std::string before = ProfileValue(KeyOptions);
    fs::create_directories(root / "nohelp");
    setenv("VESKADIR", ((root / "nohelp").string() + "/").c_str(), 1);
    pmtest::answerMessageBox(1).expectText("Help not available").run(AskToSave).press(MBID_OK);
    EXPECT_EQ(Start(), 0);
    EXPECT_EQ(ProfileValue(KeyOptions), before) << "a record not yet read was written back";
    EXPECT_FALSE(ProfileHas(KeySwpFrame));
}

TEST_F(ShellTest, ArchiversNotFoundAndProgramLocationsCancelledEndsTheStart)
{
    // Version and options are stored but no archiver names, and PATH lacks ProgramDir, so pkzip2
    // is not found.
    USHORT version = OptionsVersion;
    WriteProfile(KeyVersion, &version, sizeof version);
    WriteProfile(KeyOptions, &DistributionDefaults, OptionsSize);
    setenv("PATH", "/usr/bin:/bin", 1);
    pmtest::answerMessageBox(0).expectText("PKZIP not found in your path").press(MBID_OK);
    pmtest::answerDialog(IDD_LOCATIONS).press(DID_CANCEL);
    EXPECT_EQ(Start(), 0);
    EXPECT_FALSE(ProfileHas(KeySwpFrame));
    EXPECT_FALSE(ProfileHas(KeyPkzip));
}

// The application closing while Program locations is open counts as cancelled: the start is
// refused and the names typed are not stored.
TEST_F(ShellTest, ProgramLocationsEndedByTheApplicationClosingEndsTheStart)
{
    USHORT version = OptionsVersion;
    WriteProfile(KeyVersion, &version, sizeof version);
    WriteProfile(KeyOptions, &DistributionDefaults, OptionsSize);
    setenv("PATH", "/usr/bin:/bin", 1);
    pmtest::answerMessageBox(0).expectText("PKZIP not found in your path").press(MBID_OK);
    // The names are typed, then a quit is posted while the dialog is up, in place of pressing a
    // button.
    pmtest::answerDialog(IDD_LOCATIONS)
        .setText(IDC_LOCATIONS_PKZIP, ProgramDir() + "/pkzip2")
        .setText(IDC_LOCATIONS_PKUNZIP, ProgramDir() + "/pkunzip2")
        .run([](HWND) { WinPostMsg(NULLHANDLE, WM_QUIT, MPVOID, MPVOID); });
    EXPECT_EQ(Start(), 0);
    EXPECT_FALSE(ProfileHas(KeySwpFrame));
    EXPECT_FALSE(ProfileHas(KeyPkzip));
}

TEST_F(ShellTest, FirstRunShowsIntroductionAndInstallationThenFindsTheArchiversAndLists)
{
    // No profile at all: after the introduction, the archivers are found on PATH and their names
    // stored with terminators, 7 and 9 bytes.
    MakeArchive("three.zip", ThreeMembers);
    pmtest::answerDialog(IDD_INTRO).press(DID_OK);
    pmtest::answerDialog(IDD_INSTALL).press(DID_CANCEL);
    ASSERT_EQ(Start({"three.zip"}), 1);
    EXPECT_EQ(Names().size(), 3u);
    EXPECT_TRUE(ProfileHas(KeyVersion));
    EXPECT_EQ(ProfileValue(KeyPkzip), std::string("pkzip2", 7));
    EXPECT_EQ(ProfileValue(KeyPkunzip), std::string("pkunzip2", 9));
}

TEST_F(ShellTest, StoredArchiverThatIsGoneLeadsToProgramLocationsAndTheStartGoesOn)
{
    WritePastFirstRun();
    // 12 characters plus the terminator; the stored path does not exist, so the start asks for the
    // locations again.
    WriteProfile(KeyPkzip, "/gone/pkzip2", 13);
    MakeArchive("three.zip", ThreeMembers);
    pmtest::answerMessageBox(0).expectText("Could not find /gone/pkzip2").press(MBID_OK);
    pmtest::answerDialog(IDD_LOCATIONS)
        .setText(IDC_LOCATIONS_PKZIP, "pkzip2")
        .setText(IDC_LOCATIONS_PKUNZIP, "pkunzip2")
        .press(DID_OK);
    ASSERT_EQ(Start({"three.zip"}), 1);
    EXPECT_EQ(Names().size(), 3u);
    EXPECT_EQ(ProfileValue(KeyPkzip), std::string("pkzip2", 7));
}
