// Listing hostile member names (control characters, broken UTF-8, 65535 bytes) through the real
// archiver, runner and parser into the list box: one entry per member, names as printed.
#include "cmd.h"
#include "engine_env.h"
#include "globals.h"
#include "list.h"
#include "main_window.h"
#include "options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs the built pkzip2 through the built cmd and generates the hostile archives with a Python
// script into Scratch()/corpus. Without pkzip2 or cmd, the tests are skipped.
class HostileListing : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (!ProgramExists("pkzip2") || !ProgramExists("cmd"))
            GTEST_SKIP() << "needs the built archivers and command processor";
        UseCommandProcessor();
        // Points the wrapper at the pkzip2 in the build's program directory, not at one found on
        // PATH.
        std::strcpy(PkzipProgram, (ProgramDirPath() + "/pkzip2").c_str());
        Options = DistributionDefaults;
        // Lower-casing is off so the paths compare byte for byte with what pkzip2 prints.
        Options.LowercaseNames = 0;
        const std::string command = std::string("python3 '") + VSK_HOSTILE_CORPUS + "' --out '" + Scratch() + "/corpus'";
        // A nonzero exit from the generator stops the test and reports the exact command.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        CreateMainWindow();
    }
    void TearDown() override
    {
        DestroyMainWindow();
        FreeEntryList();
        EngineTest::TearDown();
    }
    std::vector<std::string> ListedPaths()
    {
        std::vector<std::string> paths;
        // Path is the member path as printed, before any splitting into directory and name.
        for (const ArchiveEntry* e = EntryList.Head; e != nullptr; e = e->Next)
            paths.push_back(e->Path);
        return paths;
    }
};

struct NamesCase {
    const char* zip;
    std::vector<std::string> paths;  // as pkzip2 prints them
};

TEST_F(HostileListing, EveryHostileNameIsOneEntryAsPrinted)
{
    // Control characters come through as "?", and paths with dot-dot, a drive or backslashes are
    // listed unchanged.
    const NamesCase cases[] = {
        {"control.zip", {"bell?name.txt", "line?feed.txt", "esc?[31mred.txt", "del?.txt"}},
        // Broken UTF-8 is read as the old code page, so it always prints as valid UTF-8.
        {"badutf8.zip", {"bad\xc2\xa0\xe2\x96\xa0.txt", "??..??overlong.txt",
                         "cp437-\xc3\xa9.txt"}},
        {"dotdot.zip", {"../../evil-dotdot.txt", "a/../../../evil-inner.txt", "ok.txt"}},
        {"backslash.zip", {"..\\..\\evil-backslash.txt", "C:\\evil-drive.txt"}},
    };
    for (const NamesCase& c : cases) {
        std::strcpy(ZipFileName, (Scratch() + "/corpus/" + c.zip).c_str());
        RefreshListing();
        EXPECT_EQ(ExitCode, 0) << c.zip;
        EXPECT_EQ(ListedPaths(), c.paths) << c.zip;
        // One list-box line per entry, so a line feed inside a name never splits a member into two
        // lines.
        EXPECT_EQ(ListBoxLines().size(), c.paths.size()) << c.zip;
    }
}

TEST_F(HostileListing, NamesOf65535BytesStayOneEntryEach)
{
    std::strcpy(ZipFileName, (Scratch() + "/corpus/longname.zip").c_str());
    RefreshListing();
    EXPECT_EQ(ExitCode, 0);
    const std::vector<std::string> paths = ListedPaths();
    ASSERT_EQ(paths.size(), 2u);
    // 65535 is the largest length a ZIP file name field can hold. The first member is a plain name
    // of that length.
    EXPECT_EQ(paths[0], std::string(65535, 'x'));
    EXPECT_EQ(paths[1].size(), 65535u);
    // The second member is a directory of 250 d's plus a slash, followed by the rest of the 65535
    // bytes.
    EXPECT_EQ(paths[1].substr(0, 251), std::string(250, 'd') + "/");
    ASSERT_EQ(ListBoxLines().size(), 2u);
}

}  // namespace
