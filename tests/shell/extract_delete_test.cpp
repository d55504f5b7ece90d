// Extract and Delete as a user does them: the dialogs, the commands they run through the real
// archivers, what ends up on disk and in the archive, and the list file of selected members.
#include "shell_fixture.h"

#include "action.h"
#include "ids.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using NameList = std::vector<std::string>;

// Members in the original order, listed as: docs/guide.txt, a.txt, src/main.c.
const std::vector<FixtureMember> Tree = {
    {"docs/guide.txt", 120, "2022-05-01 10:00"},
    {"a.txt", 40, "2021-01-01 10:00"},
    {"src/main.c", 80, "2023-03-03 10:00"},
};

std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every regular file below a directory, relative to it, sorted.
NameList FilesBelow(const fs::path& directory)
{
    NameList files;
    // A missing directory gives an empty list instead of letting the recursive iterator throw, so
    // a test can ask about a target that extraction never created.
    if (!fs::exists(directory))
        return files;
    // Only regular files are kept, so the directories that extraction with pathnames creates are
    // not listed. Paths are relative, for example "docs/guide.txt". Entries are checked with
    // is_regular_file, which follows symbolic links, so a link to a file counts as a file.
    for (const auto& entry : fs::recursive_directory_iterator(directory))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), directory).string());
    // Sorting makes the result independent of directory iteration order; the expected lists in the
    // cases are written in sorted order.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

class ActionTest : public ShellTest {
protected:
    void StartOn(const std::vector<FixtureMember>& members, OptionsRecord options = DistributionDefaults)
    {
        options.SortCommand = IDM_SORT_ORIGINAL;
        // Command logging is what LoggedCommands and LastCommand read back; without it every
        // command check would see an empty log.
        options.LogCommands = 1;
        WritePastFirstRun(options);
        zip = MakeArchive("tree.zip", members);
        ASSERT_EQ(Start({"tree.zip"}), 1);
    }
    // The command lines the log recorded, in order.
    NameList LoggedCommands()
    {
        NameList commands;
        std::istringstream log(Slurp(root / "state/veska/veska.log"));
        // A line counts as a command only when it holds both " -" and "pk" and neither "-vo" nor
        // "-vn"; lines with either of those two flags are dropped from the result.
        for (std::string line; std::getline(log, line);)
            if (line.find(" -") != std::string::npos && line.find("pk") != std::string::npos
                && line.find("-vo") == std::string::npos && line.find("-vn") == std::string::npos)
                commands.push_back(line);
        return commands;
    }
    std::string LastCommand()
    {
        NameList commands = LoggedCommands();
        // An empty log gives "" rather than calling back() on an empty vector, so a comparison
        // fails with a readable message.
        return commands.empty() ? "" : commands.back();
    }
    // The archive path from MakeArchive; expected command lines embed it exactly as returned.
    std::string zip;
};

// ---------------------------------------------------------------- Extract

struct ExtractCase {
    // Used as the instantiated test's name and by PrintTo.
    const char* Name;
    const char* Choice;       // "all", "files" or "selected"
    const char* Spec;         // for "files"
    std::vector<int> Lines;   // for "selected"
    // State set on the pathnames check box, and also the value Options.UsePathnames must hold
    // after OK.
    USHORT Pathnames;
    // Sorted paths relative to the target, in the form FilesBelow returns.
    NameList Extracted;       // files below the target afterwards
};

// Prints only the case name, so a failing case is identified by name in test output.
void PrintTo(const ExtractCase& c, std::ostream* out) { *out << c.Name; }

const ExtractCase ExtractCases[] = {
    {"AllWithPathnames", "all", "", {}, 1, {"a.txt", "docs/guide.txt", "src/main.c"}},
    {"AllFlat", "all", "", {}, 0, {"a.txt", "guide.txt", "main.c"}},
    {"Pattern", "files", "*.txt", {}, 1, {"a.txt", "docs/guide.txt"}},
    {"PatternWithPath", "files", "src/*", {}, 0, {"main.c"}},
    {"SelectedLines", "selected", "", {0, 2}, 1, {"docs/guide.txt", "src/main.c"}},
    {"SelectedFlat", "selected", "", {1}, 0, {"a.txt"}},
};

class ExtractTest : public ActionTest, public ::testing::WithParamInterface<ExtractCase> {};

TEST_P(ExtractTest, ExtractsWhatWasChosenIntoTheTarget)
{
    const ExtractCase& c = GetParam();
    StartOn(Tree);
    // Lines are selected before the menu is chosen, so the selection already exists when the
    // dialog opens and decides which choices it offers.
    for (int line : c.Lines)
        ClickLine(line);
    // The target's name contains a blank; the extracted files must still end up below this one
    // directory.
    std::string target = root.string() + "/out dir";
    USHORT choice = std::string(c.Choice) == "all"     ? IDC_EXTRACT_ALL
                    : std::string(c.Choice) == "files" ? IDC_EXTRACT_FILES
                                                       : IDC_EXTRACT_SELECTED;
    // The answer is queued before ChooseMenu opens the dialog. Each step of the builder fills or
    // checks one control, in the order written.
    auto& answer = pmtest::answerDialog(IDD_EXTRACT).setText(IDC_EXTRACT_TO, target).check(choice);
    if (choice == IDC_EXTRACT_FILES)
        answer.setText(IDC_EXTRACT_SPEC, c.Spec);
    answer.check(IDC_EXTRACT_PATHNAMES, c.Pathnames).press(DID_OK_BUTTON);
    ChooseMenu(IDM_EXTRACT);
    Settle();
    EXPECT_EQ(FilesBelow(target), c.Extracted);
    // After OK, the program keeps the dialog's target and pathnames setting. Busy back at 0 shows
    // the action finished, and ListFileWritten at 0 shows no list file is still recorded.
    EXPECT_EQ(ExtractTo, target);
    EXPECT_EQ(Options.UsePathnames, c.Pathnames);
    EXPECT_EQ(Busy, 0);
    EXPECT_EQ(ListFileWritten, 0);
    // Even the "selected" cases, which pass a list file, must leave nothing under root/tmp.
    EXPECT_TRUE(FilesBelow(root / "tmp").empty()) << "a list file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Choices, ExtractTest, ::testing::ValuesIn(ExtractCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ActionTest, ExtractCommandLinesAreComposedAsDocumented)
{
    StartOn(Tree);
    std::string unzip = PkunzipProgram;
    // Selected files with pathnames: program, -d, -o, the archive, the target, "@" and the list.
    ClickLine(1);
    pmtest::answerDialog(IDD_EXTRACT).setText(IDC_EXTRACT_TO, "x").check(IDC_EXTRACT_PATHNAMES, 1)
        .check(IDC_EXTRACT_NEWER, 0).press(DID_OK_BUTTON);
    ChooseMenu(IDM_EXTRACT);
    Settle();
    std::string last = LastCommand();
    // With pathnames on and newer-only off, the flags are "-d -o". The relative target "x" gains a
    // trailing slash, and the list file argument starts with root/tmp/vsk. Only this prefix is
    // compared, so the rest of the list file's name is not checked.
    std::string prefix = unzip + " -d -o " + zip + " x/ @" + root.string() + "/tmp/vsk";
    EXPECT_EQ(last.substr(0, prefix.size()), prefix) << last;
    // The relative target resolves against the working directory, and only the selected a.txt
    // arrives there.
    EXPECT_EQ(FilesBelow(Work() + "/x"), NameList{"a.txt"});
    // All files, newer only, no pathnames, an empty target: the current directory, and the
    // command ends with the blank after it.
    pmtest::answerDialog(IDD_EXTRACT).setText(IDC_EXTRACT_TO, "").check(IDC_EXTRACT_ALL)
        .check(IDC_EXTRACT_PATHNAMES, 0).check(IDC_EXTRACT_NEWER, 1).press(DID_OK_BUTTON);
    ChooseMenu(IDM_EXTRACT);
    Settle();
    // Pathnames off and newer-only on give "-n -o". The empty target becomes "./" followed by a
    // blank, with no list file because all members were chosen.
    EXPECT_EQ(LastCommand(), unzip + " -n -o " + zip + " ./ ");
    // Without pathnames, docs/guide.txt lands flat in the working directory.
    EXPECT_TRUE(fs::exists(Work() + "/guide.txt"));
}

TEST_F(ActionTest, ExtractDialogPreselectsByTheSelectionAndShowsTheTarget)
{
    OptionsRecord options = DistributionDefaults;
    // With a specified extract target configured, the dialog shows ExtractTo instead of the
    // current directory, unlike the test that follows.
    options.ExtractToSpecified = 1;
    StartOn(Tree, options);
    // ExtractTo is changed after start but before the dialog opens; the shown text proves it is
    // read at the dialog's opening.
    std::snprintf(ExtractTo, PathBufferSize, "%s", "/configured/place");
    // Each flag starts at the opposite of its expected value, so a callback that never ran makes
    // the checks fail.
    BOOL selectedEnabled = TRUE, specEnabled = FALSE;
    std::string shownTarget;
    pmtest::answerDialog(IDD_EXTRACT)
        .run([&](HWND dlg) {
            selectedEnabled = WinIsWindowEnabled(WinWindowFromID(dlg, IDC_EXTRACT_SELECTED));
            specEnabled = WinIsWindowEnabled(WinWindowFromID(dlg, IDC_EXTRACT_SPEC));
            shownTarget = pmtest::windowText(WinWindowFromID(dlg, IDC_EXTRACT_TO));
            // With nothing selected, Selected is disabled, Files is preselected and its spec field
            // is enabled.
            EXPECT_TRUE(SHORT1FROMMR(WinSendDlgItemMsg(dlg, IDC_EXTRACT_FILES, BM_QUERYCHECK, 0, 0)));
        })
        .press(DID_CANCEL_BUTTON);
    ChooseMenu(IDM_EXTRACT);
    Settle();
    EXPECT_FALSE(selectedEnabled);
    EXPECT_TRUE(specEnabled);
    EXPECT_EQ(shownTarget, "/configured/place");

    ClickLine(0);
    BOOL specEnabledWithSelection = TRUE, specEnabledAfterFiles = FALSE;
    pmtest::answerDialog(IDD_EXTRACT)
        .run([&](HWND dlg) {
            EXPECT_TRUE(SHORT1FROMMR(WinSendDlgItemMsg(dlg, IDC_EXTRACT_SELECTED, BM_QUERYCHECK, 0, 0)));
            specEnabledWithSelection = WinIsWindowEnabled(WinWindowFromID(dlg, IDC_EXTRACT_SPEC));
        })
        .click(IDC_EXTRACT_FILES)
        .run([&](HWND dlg) {
            specEnabledAfterFiles = WinIsWindowEnabled(WinWindowFromID(dlg, IDC_EXTRACT_SPEC));
        })
        .press(DID_CANCEL_BUTTON);
    ChooseMenu(IDM_EXTRACT);
    Settle();
    EXPECT_FALSE(specEnabledWithSelection);
    EXPECT_TRUE(specEnabledAfterFiles);
    // Both dialogs were cancelled, so no command may have been logged.
    EXPECT_TRUE(LoggedCommands().empty());
}

TEST_F(ActionTest, ExtractWithTheCurrentDirectoryAtEveryOpening)
{
    StartOn(Tree);
    std::string shown;
    auto readTarget = [&](HWND dlg) { shown = pmtest::windowText(WinWindowFromID(dlg, IDC_EXTRACT_TO)); };
    // With default options the dialog shows the current directory, and All extracts a.txt there.
    pmtest::answerDialog(IDD_EXTRACT).run(readTarget).check(IDC_EXTRACT_ALL).press(DID_OK_BUTTON);
    ChooseMenu(IDM_EXTRACT);
    Settle();
    EXPECT_EQ(shown, Work());
    EXPECT_TRUE(fs::exists(Work() + "/a.txt"));
    fs::create_directory(root / "elsewhere");
    // Changing the process directory between openings shows that the shown target is taken from
    // the current directory again at each opening.
    fs::current_path(root / "elsewhere");
    pmtest::answerDialog(IDD_EXTRACT).run(readTarget).press(DID_CANCEL_BUTTON);
    ChooseMenu(IDM_EXTRACT);
    Settle();
    EXPECT_EQ(shown, (root / "elsewhere").string());
}

TEST_F(ActionTest, RefusedFilesEntryKeepsTheDialogOpenAndCancelKeepsTheNewSettings)
{
    StartOn(Tree);
    // Choosing Files with an empty spec is refused on OK. The queued message box is answered, then
    // the still-open dialog is cancelled.
    pmtest::answerDialog(IDD_EXTRACT).setText(IDC_EXTRACT_TO, "elsewhere").check(IDC_EXTRACT_FILES)
        .setText(IDC_EXTRACT_SPEC, "").check(IDC_EXTRACT_NEWER, 1).press(DID_OK_BUTTON);
    pmtest::answerMessageBox(0).expectText("No fileid specified").press(MBID_OK);
    pmtest::answerDialog(IDD_EXTRACT).press(DID_CANCEL_BUTTON);
    ChooseMenu(IDM_EXTRACT);
    Settle();
    EXPECT_TRUE(LoggedCommands().empty());
    // Cancel after the refusal keeps the target and the newer-only setting entered before it.
    EXPECT_EQ(std::string(ExtractTo), "elsewhere");
    EXPECT_EQ(Options.OverlayNewerOnly, 1);
}

TEST_F(ActionTest, NewerOnlyKeepsAFileNewerThanTheMember)
{
    StartOn(Tree);
    // Written now, so the local a.txt is newer than the member's 2021 date; with newer-only the
    // extractor must leave it alone.
    std::ofstream(Work() + "/a.txt") << "mine, newer";
    pmtest::answerDialog(IDD_EXTRACT).setText(IDC_EXTRACT_TO, Work()).check(IDC_EXTRACT_ALL)
        .check(IDC_EXTRACT_PATHNAMES, 0).check(IDC_EXTRACT_NEWER, 1).press(DID_OK_BUTTON);
    ChooseMenu(IDM_EXTRACT);
    Settle();
    EXPECT_EQ(Slurp(Work() + "/a.txt"), "mine, newer");
    // guide.txt did not exist locally, so newer-only still extracts it.
    EXPECT_TRUE(fs::exists(Work() + "/guide.txt"));
}

// ---------------------------------------------------------------- Delete

TEST_F(ActionTest, DeleteSelectedMembersAndRelist)
{
    StartOn(Tree);
    ClickLine(0);
    ClickLine(2);
    pmtest::answerDialog(IDD_DELETE)
        .run([](HWND dlg) {
            // A selection makes Delete preselect Selected and disable the spec field.
            EXPECT_TRUE(SHORT1FROMMR(WinSendDlgItemMsg(dlg, IDC_DELETE_SELECTED, BM_QUERYCHECK, 0, 0)));
            EXPECT_FALSE(WinIsWindowEnabled(WinWindowFromID(dlg, IDC_DELETE_SPEC)));
        })
        .press(DID_OK_BUTTON);
    ChooseMenu(IDM_DELETE);
    Settle();
    // The archive is checked with a separate lister, and Names() checks that the window was
    // relisted after the delete.
    EXPECT_EQ(InfoZipMembers(zip), NameList{"a.txt"});
    EXPECT_EQ(Names(), NameList{"a.txt"});
    // Delete runs the zipper with -d and a list file under root/tmp; only the prefix up to "vsk"
    // is compared.
    std::string prefix = std::string(PkzipProgram) + " -d " + zip + " @" + root.string() + "/tmp/vsk";
    EXPECT_EQ(LastCommand().substr(0, prefix.size()), prefix);
    EXPECT_TRUE(FilesBelow(root / "tmp").empty());
    EXPECT_EQ(Busy, 0);
}

TEST_F(ActionTest, DeleteByPatternPassesTheTextAsTyped)
{
    StartOn(Tree);
    bool selectedEnabled = true;
    // With no selection, the Selected choice must be disabled.
    pmtest::answerDialog(IDD_DELETE)
        .run([&](HWND dlg) { selectedEnabled = WinIsWindowEnabled(WinWindowFromID(dlg, IDC_DELETE_SELECTED)); })
        .setText(IDC_DELETE_SPEC, "*.txt  src/nothing*")
        .press(DID_OK_BUTTON);
    ChooseMenu(IDM_DELETE);
    Settle();
    EXPECT_FALSE(selectedEnabled);
    // The spec reaches the command unchanged, double blank included, together with a pattern that
    // matches nothing.
    EXPECT_EQ(LastCommand(), std::string(PkzipProgram) + " -d " + zip + " *.txt  src/nothing*");
    // "*.txt" removes both a.txt and docs/guide.txt.
    EXPECT_EQ(InfoZipMembers(zip), NameList{"src/main.c"});
    // The listing shows the base name main.c for the member src/main.c.
    EXPECT_EQ(Names(), NameList{"main.c"});
}

TEST_F(ActionTest, DeleteCancelledRunsNothing)
{
    StartOn(Tree);
    ClickLine(1);
    pmtest::answerDialog(IDD_DELETE).press(DID_CANCEL_BUTTON);
    ChooseMenu(IDM_DELETE);
    Settle();
    EXPECT_TRUE(LoggedCommands().empty());
    EXPECT_EQ(InfoZipMembers(zip), (NameList{"a.txt", "docs/guide.txt", "src/main.c"}));
    // Cancel leaves the selection as it was.
    EXPECT_EQ(SelectedLines(), std::vector<LONG>{1});
}

// ---------------------------------------------------------------- the right member

// Both list as readme.txt in lower case; each action must reach the member whose line was chosen.
class SameNameTest : public ActionTest {
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        // The two members differ only in case and size (11 and 22 bytes). The assertion checks
        // that both list as readme.txt before any test relies on it.
        StartOn({{"README.TXT", 11, "2022-01-01 10:00"}, {"readme.txt", 22, "2022-01-01 10:00"}});
        ASSERT_EQ(Names(), (NameList{"readme.txt", "readme.txt"}));
    }
};

TEST_F(SameNameTest, DeleteRemovesOnlyTheChosenOne)
{
    ClickLine(0);
    pmtest::answerDialog(IDD_DELETE).press(DID_OK_BUTTON);
    ChooseMenu(IDM_DELETE);
    Settle();
    EXPECT_EQ(InfoZipMembers(zip), NameList{"readme.txt"});
}

TEST_F(SameNameTest, ExtractTakesOnlyTheChosenOne)
{
    ClickLine(1);
    pmtest::answerDialog(IDD_EXTRACT).setText(IDC_EXTRACT_TO, "out").press(DID_OK_BUTTON);
    ChooseMenu(IDM_EXTRACT);
    Settle();
    EXPECT_EQ(FilesBelow(Work() + "/out"), NameList{"readme.txt"});
    // 22 bytes identifies the lowercase member; the other holds 11.
    EXPECT_EQ(fs::file_size(Work() + "/out/readme.txt"), 22u);
    // Extracting leaves both members in the archive.
    EXPECT_EQ(InfoZipMembers(zip), (NameList{"README.TXT", "readme.txt"}));
}

// ---------------------------------------------------------------- the list file

// An extractor that keeps a copy of its list file, the file's mode and its arguments.
std::string WriteRecordingExtractor(const fs::path& where)
{
    fs::path script = where / "record-unzip";
    // For each argument beginning with "@", the script strips the "@", copies the named file to
    // list.copy and writes its octal mode to list.mode. It extracts nothing.
    std::ofstream(script) << "#!/bin/sh\n"
                             "for a in \"$@\"; do case \"$a\" in @*) f=${a#@};\n"
                             "  cp \"$f\" \"" << (where / "list.copy").string() << "\";\n"
                             "  stat -c %a \"$f\" > \"" << (where / "list.mode").string() << "\";;\n"
                             "esac; done\n";
    // Owner read, write and execute, so the script can run as the extractor.
    fs::permissions(script, fs::perms::owner_all);
    return script.string();
}

TEST_F(ActionTest, ListFileHoldsTheSelectedPathsPrivatelyAndIsRemoved)
{
    StartOn(Tree);
    // The recording script replaces the configured extractor for this run only.
    std::snprintf(PkunzipProgram, PathBufferSize, "%s", WriteRecordingExtractor(root).c_str());
    // Lines are clicked 2 then 0, yet the list below holds them in listing order, full paths with
    // one per line.
    ClickLine(2);
    ClickLine(0);
    pmtest::answerDialog(IDD_EXTRACT).press(DID_OK_BUTTON);
    ChooseMenu(IDM_EXTRACT);
    Settle();
    EXPECT_EQ(Slurp(root / "list.copy"), "docs/guide.txt\nsrc/main.c\n");
    // Mode 600 means only the owner may read and write the list file.
    EXPECT_EQ(Slurp(root / "list.mode"), "600\n");
    EXPECT_TRUE(FilesBelow(root / "tmp").empty());
}

TEST_F(ActionTest, PlantedNamesAreNeverOpened)
{
    StartOn(Tree);
    std::snprintf(PkunzipProgram, PathBufferSize, "%s", WriteRecordingExtractor(root).c_str());
    // Another user's files and a link to a file of ours at the names a list file could take.
    std::ofstream(root / "victim") << "keep me";
    // Fills vsk00001 to vsk00003 under root/tmp. The second is a symbolic link to victim, the
    // others are plain files holding "planted".
    for (int n = 1; n <= 3; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "vsk%05d", n);
        if (n == 2)
            fs::create_symlink(root / "victim", root / "tmp" / name);
        else
            std::ofstream(root / "tmp" / name) << "planted";
    }
    ClickLine(1);
    pmtest::answerDialog(IDD_EXTRACT).press(DID_OK_BUTTON);
    ChooseMenu(IDM_EXTRACT);
    Settle();
    // The list file is still written and holds the chosen member.
    EXPECT_EQ(Slurp(root / "list.copy"), "a.txt\n");
    // Writing the list did not go through the link, so victim keeps its text.
    EXPECT_EQ(Slurp(root / "victim"), "keep me");
    EXPECT_EQ(Slurp(root / "tmp/vsk00001"), "planted");
    // Exactly the three planted names remain, the link counting as a file. The program's own list
    // file was at another name and was removed.
    EXPECT_EQ(FilesBelow(root / "tmp").size(), 3u);
}

TEST_F(ActionTest, ListFileThatCannotBeMadeIsReportedAndNothingRuns)
{
    StartOn(Tree);
    // TMP is set only after start, so the start is unaffected and only the list file's directory
    // is missing.
    setenv("TMP", (root / "no such dir").c_str(), 1);
    ClickLine(0);
    pmtest::answerDialog(IDD_DELETE).press(DID_OK_BUTTON);
    // The refusal is reported, then the still-open dialog is cancelled.
    pmtest::answerMessageBox(0).expectText("Cannot create a list file").expectText("not run").press(MBID_OK);
    pmtest::answerDialog(IDD_DELETE).press(DID_CANCEL_BUTTON);
    ChooseMenu(IDM_DELETE);
    Settle();
    EXPECT_TRUE(LoggedCommands().empty());
    EXPECT_EQ(InfoZipMembers(zip), (NameList{"a.txt", "docs/guide.txt", "src/main.c"}));
    EXPECT_EQ(ListFileWritten, 0);
}

TEST_F(ActionTest, CommandThatWouldNotFitIsRefusedNotCut)
{
    StartOn(Tree);
    // The target alone is 241 characters; the whole command exceeds the limit the message names.
    std::string longTarget = "/" + std::string(240, 't');
    pmtest::answerDialog(IDD_EXTRACT).setText(IDC_EXTRACT_TO, longTarget).check(IDC_EXTRACT_ALL)
        .press(DID_OK_BUTTON);
    pmtest::answerMessageBox(0).expectText("longer than 269 characters").press(MBID_OK);
    pmtest::answerDialog(IDD_EXTRACT).press(DID_CANCEL_BUTTON);
    ChooseMenu(IDM_EXTRACT);
    Settle();
    // The command is refused rather than cut, so nothing runs or is logged.
    EXPECT_TRUE(LoggedCommands().empty());
}

// A path longer than one captured line is one line in the listing, and deleting that line
// hands the archiver the whole path: that member goes, and only that one.
TEST_F(ActionTest, AMemberWithAVeryLongPathIsTheOneDeleted)
{
    std::string directory;
    // Five directories of 200 repeated letters plus tail.txt make a path of 1013 characters.
    for (int i = 0; i < 5; ++i)
        directory += std::string(200, static_cast<char>('a' + i)) + "/";
    std::string longPath = directory + "tail.txt";
    StartOn({{longPath, 10, "2022-01-01 10:00"}, {"a.txt", 5, "2022-01-01 10:00"}});
    // The listing shows only the base name, on a single line.
    ASSERT_EQ(Names(), (NameList{"tail.txt", "a.txt"}));
    ClickLine(0);
    pmtest::answerDialog(IDD_DELETE).press(DID_OK_BUTTON);
    ChooseMenu(IDM_DELETE);
    Settle();
    EXPECT_EQ(InfoZipMembers(zip), NameList{"a.txt"});
    EXPECT_EQ(Names(), NameList{"a.txt"});
}
