// Help instances: creation on good and bad libraries, the program's help requests, the index,
// keys help, association and destruction.
#include "help_fixture.h"

#include <filesystem>

namespace helptest {
namespace {

struct CreateCase {
    const char* name;
    void (*prepare)(const std::string& path);   // what lies at the library path
    USHORT helpTable;
    bool instance;                              // an instance is returned
    ULONG returnCode;                           // its ulReturnCode, or the last error without one
};

void PrintTo(const CreateCase& c, std::ostream* os) { *os << c.name; }

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Only Missing yields no instance, and its code comes from the last error; the others return an
// instance whose ulReturnCode carries the failure. HelpTableMissing writes a good library but asks
// for table 7777, which kResources does not hold.
const CreateCase kCreateCases[] = {
    {"Good", [](const std::string& p) { WriteBytes(p, vskhelp::WriteLibrary(TestLibrary())); }, kHelpTableId, true, 0},
    {"Missing", [](const std::string& p) { std::filesystem::remove(p); }, kHelpTableId, false, HMERR_LIB_FILE_MISSING},
    {"Directory", [](const std::string& p) { std::filesystem::remove(p); std::filesystem::create_directory(p); },
     kHelpTableId, true, HMERR_OPEN_LIB_FILE},
    {"Empty", [](const std::string& p) { WriteBytes(p, ""); }, kHelpTableId, true, HMERR_INVALID_LIB_FILE},
    {"Truncated", [](const std::string& p) {
         std::string good = vskhelp::WriteLibrary(TestLibrary());
         WriteBytes(p, good.substr(0, good.size() - 20)); }, kHelpTableId, true, HMERR_INVALID_LIB_FILE},
    {"NotALibrary", [](const std::string& p) { WriteBytes(p, "PK\x03\x04 something else"); }, kHelpTableId, true,
     HMERR_INVALID_LIB_FILE},
    {"HelpTableMissing", [](const std::string& p) { WriteBytes(p, vskhelp::WriteLibrary(TestLibrary())); }, 7777, true,
     HMERR_HELPTABLE_UNDEFINED},
};

class CreateHelpInstance : public HelpTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(CreateHelpInstance, FailsCleanlyOnAnUnusableLibrary)
{
    const CreateCase& c = GetParam();
    // Overwrites or removes the library that SetUp wrote at the same path.
    c.prepare(library);
    HELPINIT init = Init(library);
    init.phtHelpTable = HELPTABLE_FROM_RESOURCE(c.helpTable);
    instance = WinCreateHelpInstance(hab, &init);
    EXPECT_EQ(instance != NULLHANDLE, c.instance);
    if (c.instance) {
        EXPECT_EQ(init.ulReturnCode, c.returnCode);
    } else {
        // Without an instance the code is read from the error state, and its error info must exist
        // and be freed.
        EXPECT_EQ(WinGetLastError(hab), c.returnCode);
        PERRINFO info = WinGetErrorInfo(hab);
        ASSERT_NE(info, nullptr);
        WinFreeErrorInfo(info);
    }
    // Nothing shows until help is asked for.
    EXPECT_EQ(HelpWindowShown(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(HelpInstance, CreateHelpInstance, ::testing::ValuesIn(kCreateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpTest, RecordsOfAnotherLayoutAreRefused)
{
    // Each bad record differs from a good one in one field: a size other than sizeof(HELPINIT), a
    // help table given as a bare number instead of through HELPTABLE_FROM_RESOURCE, or a tutorial
    // name. Each is refused with HMERR_INVALID_HELPINIT, and so is a null record.
    struct Bad {
        const char* name;
        void (*spoil)(HELPINIT&);
    } const cases[] = {
        {"OS/2 record size", [](HELPINIT& i) { i.cb = 32; }},
        {"help table as a plain number", [](HELPINIT& i) { i.phtHelpTable = (PHELPTABLE)(std::uintptr_t)6019; }},
        {"tutorial", [](HELPINIT& i) { i.pszTutorialName = "tutor"; }},
    };
    for (const Bad& bad : cases) {
        // A fresh record on each pass, so only one field is spoiled at a time.
        HELPINIT init = Init(library);
        bad.spoil(init);
        EXPECT_EQ(WinCreateHelpInstance(hab, &init), NULLHANDLE) << bad.name;
        EXPECT_EQ(WinGetLastError(hab), HMERR_INVALID_HELPINIT) << bad.name;
    }
    EXPECT_EQ(WinCreateHelpInstance(hab, nullptr), NULLHANDLE);
}

struct DisplayCase {
    const char* name;
    USHORT panel;
    USHORT idType;
    ULONG result;
    const char* heading;
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

// Panel 0 shows the library's help-for-help panel, 24. Panel 999 is not in TestLibrary, yet the
// window still opens, headed "Help not available".
const DisplayCase kDisplayCases[] = {
    {"HelpForHelp", 0, HM_RESOURCEID, 0, kHelpForHelpPanel},
    {"Panel", 4, HM_RESOURCEID, 0, kFilePanel},
    {"MissingPanel", 999, HM_RESOURCEID, HMERR_PANEL_NOT_FOUND, "Help not available"},
};

class DisplayHelp : public HelpTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplayHelp, ShowsThePanelInTheHelpWindow)
{
    CreateHelp();
    const DisplayCase& c = GetParam();
    // mp1 carries the panel id and mp2 the kind of id.
    MRESULT r = WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(c.panel), MPFROMSHORT(c.idType));
    EXPECT_EQ(LONGFROMMR(r), c.result);
    EXPECT_EQ(HelpWindowTitle(), kTitle);
    EXPECT_EQ(ShownHeading(), c.heading);
    // On failure the same code must also reach the client, exactly once.
    if (c.result) {
        EXPECT_EQ(client.errors, std::vector<ULONG>{c.result});
    }
}

INSTANTIATE_TEST_SUITE_P(HelpInstance, DisplayHelp, ::testing::ValuesIn(kDisplayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpTest, PanelIdsShowWhenAsked)
{
    HELPINIT init = Init(library);
    // The instance is never associated here, yet it displays a panel by id; the flag prefixes
    // headings with the id in brackets.
    init.usShowPanelId = CMIC_SHOW_PANEL_ID;
    instance = WinCreateHelpInstance(hab, &init);
    ASSERT_NE(instance, NULLHANDLE);
    WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(4), MPFROMSHORT(HM_RESOURCEID));
    EXPECT_EQ(ShownHeading(), std::string("[4] ") + kFilePanel);
}

TEST_F(HelpTest, PanelNamesAreRefused)
{
    CreateHelp();
    MRESULT r = WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMP("File menu"), MPFROMSHORT(HM_PANELNAME));
    EXPECT_EQ(LONGFROMMR(r), HMERR_PANEL_NOT_FOUND);
    EXPECT_EQ(HelpWindowShown(), nullptr);
}

TEST_F(HelpTest, ExtendedHelpOfTheMainWindow)
{
    CreateHelp();
    // The main frame is associated, and its table row names extended panel 1.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_EXT_HELP, MPVOID, MPVOID)), 0u);
    EXPECT_EQ(ShownHeading(), kMainPanel);
    EXPECT_EQ(client.extUndefined, 0);
}

TEST_F(HelpTest, ExtendedHelpUndefinedForTheProgramsRequestIsAskedOnce)
{
    // A frame whose help table row has no extended panel.
    HWND other = NULLHANDLE;
    ULONG flags = FCF_TITLEBAR;
    HWND noExt = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "HelpTestClient", "No ext", 0, 0,
                                    kNoExtDialogId, &other);
    ASSERT_NE(noExt, NULLHANDLE);
    CreateHelp();
    // Associating the frame without extended help and taking the association off the main frame
    // leaves noExt as the only window bound to the instance; making it active ties the request to
    // its row, whose extended panel is 0.
    ASSERT_TRUE(WinAssociateHelpInstance(instance, noExt));
    ASSERT_TRUE(WinAssociateHelpInstance(NULLHANDLE, frame));
    WinSetActiveWindow(HWND_DESKTOP, noExt);
    WinSendMsg(instance, HM_EXT_HELP, MPVOID, MPVOID);
    // ClientProc answers by posting HM_EXT_HELP again; the count staying at 1 shows that this
    // repeat does not raise a second HM_EXT_HELP_UNDEFINED.
    Drain();
    EXPECT_EQ(client.extUndefined, 1);
    EXPECT_EQ(HelpWindowShown(), nullptr);
    WinSendMsg(instance, HM_EXT_HELP, MPVOID, MPVOID);   // the user asks again
    Drain();
    // A fresh request from outside, unlike the client's own repeat, is reported again.
    EXPECT_EQ(client.extUndefined, 2);
}

TEST_F(HelpTest, KeysHelpAsksTheProgramForThePanel)
{
    CreateHelp();
    // The help manager asks the client with HM_QUERY_KEYS_HELP and shows the panel it returns,
    // 6007 by default.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_KEYS_HELP, MPVOID, MPVOID)), 0u);
    EXPECT_EQ(client.keysAsked, 1);
    EXPECT_EQ(ShownHeading(), kKeysPanel);
    // The help window's own Keys help button asks the same way.
    WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(4), MPFROMSHORT(HM_RESOURCEID));
    ClickHelpButton("Keys help");
    EXPECT_EQ(client.keysAsked, 2);
    EXPECT_EQ(ShownHeading(), kKeysPanel);
}

TEST_F(HelpTest, KeysHelpWithoutAnAnswerShowsNothing)
{
    CreateHelp();
    // The client answers 0, which names no panel.
    client.keysPanel = 0;
    EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_KEYS_HELP, MPVOID, MPVOID)), HMERR_PANEL_NOT_FOUND);
    EXPECT_EQ(client.errors, std::vector<ULONG>{HMERR_PANEL_NOT_FOUND});
    EXPECT_EQ(HelpWindowShown(), nullptr);
}

TEST_F(HelpTest, IndexListsTitlesAndEntriesAlphabeticallyAndLeadsToPanels)
{
    CreateHelp();
    EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_HELP_INDEX, MPVOID, MPVOID)), 0u);
    ASSERT_EQ(ShownHeading(), "Index");
    std::string text = ShownText();
    // Entries must appear in this order, with titles and index entries sorted together; the strict
    // comparison starting from 0 also requires the first entry to follow the "Index" heading.
    std::size_t last = 0;
    for (const char* entry : {kAddPanel, kDialogPanel, kFilePanel, kHelpForHelpPanel, kKeysPanel, kMainPanel,
                              "Starting", "Zip, adding to"}) {
        std::size_t at = text.find(entry);
        ASSERT_NE(at, std::string::npos) << entry;
        EXPECT_GT(at, last) << entry << " out of order in\n" << text;
        last = at;
    }
    // Tab to the first entry and Enter, as a user with the keyboard.
    HelpText()->setFocus();
    // The first link is the first entry, "Adding files", which leads to panel 7.
    SendKey(HelpText(), Qt::Key_Tab);
    SendKey(HelpText(), Qt::Key_Return);
    EXPECT_EQ(ShownHeading(), kAddPanel);
    ClickHelpButton("Back");
    EXPECT_EQ(ShownHeading(), "Index");
    ClickHelpButton("Forward");
    EXPECT_EQ(ShownHeading(), kAddPanel);
}

TEST_F(HelpTest, LinksLeadToOtherPanels)
{
    CreateHelp();
    // Extended help of the main frame shows panel 1, whose only link points to panel 4.
    WinSendMsg(instance, HM_EXT_HELP, MPVOID, MPVOID);
    ASSERT_EQ(ShownHeading(), kMainPanel);
    HelpText()->setFocus();
    SendKey(HelpText(), Qt::Key_Tab);
    SendKey(HelpText(), Qt::Key_Return);
    EXPECT_EQ(ShownHeading(), kFilePanel);
    ClickHelpButton("Help for help");
    EXPECT_EQ(ShownHeading(), kHelpForHelpPanel);
}

TEST_F(HelpTest, DismissHidesAndDestroyClosesTheHelpWindow)
{
    CreateHelp();
    WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(4), MPFROMSHORT(HM_RESOURCEID));
    ASSERT_NE(HelpWindowShown(), nullptr);
    // Dismissing only hides the window; the next display shows it again.
    WinSendMsg(instance, HM_DISMISS_WINDOW, MPVOID, MPVOID);
    EXPECT_EQ(HelpWindowShown(), nullptr);
    WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(4), MPFROMSHORT(HM_RESOURCEID));
    ASSERT_NE(HelpWindowShown(), nullptr);
    EXPECT_TRUE(WinDestroyHelpInstance(instance));
    EXPECT_EQ(HelpWindowShown(), nullptr);
    // A destroyed instance is refused by both destroy and associate.
    EXPECT_FALSE(WinDestroyHelpInstance(instance));
    EXPECT_FALSE(WinAssociateHelpInstance(instance, frame));
    // Cleared so that TearDown does not destroy it a second time.
    instance = NULLHANDLE;
}

TEST_F(HelpTest, AssociationNeedsAnInstanceAndAWindow)
{
    CreateHelp();
    // The frame is a window but not an instance.
    EXPECT_FALSE(WinAssociateHelpInstance(frame, frame));
    EXPECT_FALSE(WinAssociateHelpInstance(instance, NULLHANDLE));
    // A window made and destroyed at once, which gives a handle that no longer names a window.
    HWND gone = WinCreateWindow(HWND_DESKTOP, WC_BUTTON, "x", 0, 0, 0, 10, 10, NULLHANDLE, HWND_TOP, 5, nullptr, nullptr);
    WinDestroyWindow(gone);
    EXPECT_FALSE(WinAssociateHelpInstance(instance, gone));
}

// The library the build puts in the program directory works with the help manager.
TEST_F(HelpTest, ShippedLibraryLoadsAndShowsHelpForHelp)
{
    std::string shipped = PROGRAM_HELP;
    // The fixture's help table and title are used with the library the build ships, at
    // PROGRAM_HELP.
    HELPINIT init = Init(shipped);
    instance = WinCreateHelpInstance(hab, &init);
    ASSERT_NE(instance, NULLHANDLE);
    ASSERT_EQ(init.ulReturnCode, 0u);
    vskhelp::Library shippedLibrary;
    std::string why;
    std::ifstream in(shipped, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(vskhelp::ReadLibrary(bytes, shippedLibrary, why)) << why;
    // Panel 0, which MPVOID gives, asks for help for help; the expected title is read from the
    // shipped file itself, so the test holds whatever that panel is.
    WinSendMsg(instance, HM_DISPLAY_HELP, MPVOID, MPVOID);
    EXPECT_EQ(ShownHeading(), shippedLibrary.Find(shippedLibrary.helpForHelp)->title);
}

}  // namespace
}  // namespace helptest
