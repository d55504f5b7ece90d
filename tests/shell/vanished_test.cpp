// The shown ZIP file deleted or replaced behind the program's back: every action explains what
// the archiver found, nothing is done to the wrong members, and the list follows the file.
#include "shell_fixture.h"

#include "ids.h"
#include "list.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using NameList = std::vector<std::string>;

const std::vector<FixtureMember> Shown = {
    {"keep.txt", 120, "2022-05-01 10:00"},
    {"gone.txt", 40, "2021-01-01 10:00"},
};
const std::vector<FixtureMember> Other = {
    {"other.txt", 70, "2020-02-02 10:00"},
    {"gone.txt", 55, "2020-03-03 10:00"},   // the same name as a shown member, different data
};

enum class Change { Deleted, OtherZip, NotZip };
enum class Act { Extract, Delete, View, Refresh };

// What the user is told, in order: the program's own message box first (when the file changed
// since it was listed), then the archiver's explanation in the Error dialog.
struct VanishCase {
    const char* Name;
    Change What;
    Act Action;
    const char* Notice;      // part of the program's message; empty when none appears
    const char* Error;       // the Error dialog's text; empty when none appears
    NameList After;          // the list's names afterwards
};

void PrintTo(const VanishCase& c, std::ostream* out) { *out << c.Name; }

const NameList Listed = {"keep.txt", "gone.txt"};
const NameList OtherListed = {"other.txt", "gone.txt"};
const char Gone[] = "no longer exists.\nNothing was done.";
const char Changed[] = "has been changed or replaced since it was listed.\nNothing was done.";
const char NoZip[] = "Error 2:\nError in ZIP file";

// A refresh of a file that is gone empties the list without a word: the listing does not
// report a missing ZIP file (the title still names it).
const VanishCase Cases[] = {
    {"DeletedExtract", Change::Deleted, Act::Extract, Gone, "", {}},
    {"DeletedDelete", Change::Deleted, Act::Delete, Gone, "", {}},
    {"DeletedView", Change::Deleted, Act::View, Gone, "", {}},
    {"DeletedRefresh", Change::Deleted, Act::Refresh, "", "", {}},
    {"OtherZipExtract", Change::OtherZip, Act::Extract, Changed, "", OtherListed},
    {"OtherZipDelete", Change::OtherZip, Act::Delete, Changed, "", OtherListed},
    {"OtherZipView", Change::OtherZip, Act::View, Changed, "", OtherListed},
    {"OtherZipRefresh", Change::OtherZip, Act::Refresh, "", "", OtherListed},
    {"NotZipExtract", Change::NotZip, Act::Extract, Changed, NoZip, {}},
    {"NotZipDelete", Change::NotZip, Act::Delete, Changed, NoZip, {}},
    {"NotZipView", Change::NotZip, Act::View, Changed, NoZip, {}},
    {"NotZipRefresh", Change::NotZip, Act::Refresh, "", NoZip, {}},
};

}  // namespace

class VanishFixture : public ShellTest {
protected:
    // The archive's members in its own order, as pkzip2 lists them.
    NameList ZipMembers()
    {
        NameList names;
        std::string command = ProgramDir() + "/pkzip2 -vo '" + zip + "'";
        FILE* pipe = popen(command.c_str(), "r");
        char line[1024];
        while (pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr) {
            std::string text(line);
            text.erase(text.find_last_not_of("\r\n") + 1);
            if (text.size() > PathColumn && text[PathColumn - 1] == ' ' && text.find(':') == 42)
                names.push_back(text.substr(PathColumn));
        }
        if (pipe != nullptr)
            pclose(pipe);
        return names;
    }
    void ChangeTheFile(Change what)
    {
        fs::remove(zip);
        if (what == Change::OtherZip)
            fs::rename(MakeArchive("other.zip", Other), zip);
        else if (what == Change::NotZip)
            std::ofstream(zip) << "this is no longer a ZIP file\n";
    }
    void Act(::Act action)
    {
        switch (action) {
        case ::Act::Extract:
            pmtest::answerDialog(IDD_EXTRACT).setText(IDC_EXTRACT_TO, root.string() + "/out")
                .check(IDC_EXTRACT_SELECTED).press(DID_OK_BUTTON);
            ChooseMenu(IDM_EXTRACT);
            break;
        case ::Act::Delete:
            pmtest::answerDialog(IDD_DELETE).check(IDC_DELETE_SELECTED).press(DID_OK_BUTTON);
            ChooseMenu(IDM_DELETE);
            break;
        case ::Act::View:
            pmtest::answerDialog(IDD_VIEW_SELECTION).check(IDC_VIEW_SELECTED).press(DID_OK);
            ChooseMenu(IDM_VIEW);
            break;
        case ::Act::Refresh:
            ChooseMenu(IDM_SORT_ORIGINAL);   // the order shown: choosing it again reads the list again
            break;
        }
    }
    std::string zip;
};

class VanishTest : public VanishFixture, public ::testing::WithParamInterface<VanishCase> {};

TEST_P(VanishTest, TheNextActionExplainsAndTheListFollowsTheFile)
{
    const VanishCase& c = GetParam();
    OptionsRecord options = DistributionDefaults;
    options.SortCommand = IDM_SORT_ORIGINAL;
    WritePastFirstRun(options);
    zip = MakeArchive("shown.zip", Shown);
    ASSERT_EQ(Start({"shown.zip"}), 1);
    ASSERT_EQ(Names(), Listed);
    ClickLine(1);
    ChangeTheFile(c.What);
    if (*c.Notice != '\0')
        pmtest::answerMessageBox(0).expectText(zip).expectText(c.Notice).press(MBID_OK);
    if (*c.Error != '\0')
        pmtest::answerDialog(IDD_ERROR).expectText(c.Error).press(DID_OK);
    Act(c.Action);
    Settle();
    EXPECT_EQ(Names(), c.After);
    EXPECT_FALSE(fs::exists(root / "out")) << "something was extracted";
    if (c.What == Change::OtherZip) {
        EXPECT_EQ(ZipMembers(), OtherListed) << "a member of the other archive was deleted";
    }
    EXPECT_EQ(Busy, 0);
    EXPECT_NE(Title().find("shown.zip"), std::string::npos) << Title();
    EXPECT_TRUE(fs::is_empty(root / "tmp")) << "a list file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Changes, VanishTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Once the list has been read again, the same action goes through on what it now shows.
TEST_F(VanishFixture, AfterTheNoticeTheActionWorksOnTheNewList)
{
    OptionsRecord options = DistributionDefaults;
    options.SortCommand = IDM_SORT_ORIGINAL;
    WritePastFirstRun(options);
    zip = MakeArchive("shown.zip", Shown);
    ASSERT_EQ(Start({"shown.zip"}), 1);
    ClickLine(0);
    ChangeTheFile(Change::OtherZip);
    pmtest::answerMessageBox(0).expectText("changed or replaced").press(MBID_OK);
    Act(::Act::Extract);
    Settle();
    ASSERT_FALSE(fs::exists(root / "out"));
    ClickLine(0);
    Act(::Act::Extract);
    Settle();
    EXPECT_EQ(Names(), OtherListed);
    EXPECT_EQ(fs::file_size(root / "out" / "other.txt"), 70u);
}
