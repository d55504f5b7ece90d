// Every archive of the hostile corpus opened in VESKA as a user opens one: a line per member the
// archiver lists, or the archiver's error explained; never a crash, a hang or a wrong count.
#include "shell_fixture.h"

#include "ids.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct OpenCase {
    const char* Zip;
    std::size_t Lines;   // 0: the listing fails and its error is shown
};

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.Zip; }

const OpenCase Cases[] = {
    {"absolute.zip", 2}, {"backslash.zip", 2}, {"badutf8.zip", 3}, {"control.zip", 4},
    {"deflate-bomb.zip", 1}, {"dotdot.zip", 3}, {"duplicates.zip", 3}, {"encrypted.zip", 2},
    {"libzip-lie.zip", 2}, {"libzip-overlap.zip", 2}, {"lie-bzip2-small.zip", 1},
    {"lie-deflate-large.zip", 1}, {"lie-deflate-small.zip", 1}, {"lie-store-large.zip", 1},
    {"lie-store-small.zip", 1}, {"lie-stream-small.zip", 1}, {"longname.zip", 2},
    {"offset-into-member.zip", 2}, {"offset-past-end.zip", 2}, {"overlap-directory.zip", 1},
    {"overlap-nested.zip", 2}, {"overlap-same.zip", 1000}, {"symlink.zip", 4},
    {"truncated-half.zip", 0}, {"truncated-tail.zip", 0}, {"zeros-100m.zip", 1}, {"zip64-big.zip", 2},
};

}  // namespace

class HostileOpenTest : public ShellTest, public ::testing::WithParamInterface<OpenCase> {
protected:
    // Made once for all cases: the corpus holds a sparse file of 4.4 GB.
    static void SetUpTestSuite()
    {
        corpus = fs::temp_directory_path() / ("vsk-hostile-open-" + std::to_string(getpid()));
        const std::string command = "python3 '" VSK_HOSTILE_CORPUS "' --out '" + corpus.string() + "' >/dev/null";
        made = std::system(command.c_str()) == 0;
    }
    static void TearDownTestSuite() { fs::remove_all(corpus); }

    static fs::path corpus;
    static bool made;
};

fs::path HostileOpenTest::corpus;
bool HostileOpenTest::made = false;

TEST_P(HostileOpenTest, ListedLinePerMemberOrExplained)
{
    const OpenCase& c = GetParam();
    ASSERT_TRUE(made) << "the corpus could not be made";
    OptionsRecord options = DistributionDefaults;
    options.SortCommand = IDM_SORT_ORIGINAL;
    WritePastFirstRun(options);
    if (c.Lines == 0)
        pmtest::answerDialog(IDD_ERROR).expectText("Error 3:").press(DID_OK);
    ASSERT_EQ(Start({(corpus / c.Zip).string()}), 1);
    Settle();
    EXPECT_EQ(Lines().size(), c.Lines);
    EXPECT_EQ(CommandRunning, 0);
}

INSTANTIATE_TEST_SUITE_P(Corpus, HostileOpenTest, ::testing::ValuesIn(Cases), [](const auto& info) {
    std::string name = info.param.Zip;
    name = name.substr(0, name.size() - 4);
    for (char& ch : name)
        if (ch == '-')
            ch = '_';
    return name;
});
