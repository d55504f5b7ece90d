// Start-up outcomes: the command line, the placement, refused starts and what they store.
#include "shell_fixture.h"

#include "ids.h"
#include "win.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

SWP FramePlacement()
{
    SWP placement = {};
    WinQueryWindowPos(FrameWindow, &placement);
    return placement;
}

}  // namespace

TEST_F(ShellTest, ArchiveNamedOnTheCommandLineIsListedWithItsFullPathInTheTitle)
{
    WritePastFirstRun();
    std::string archive = MakeArchive("three.zip", ThreeMembers);
    ASSERT_EQ(Start({"three.zip"}), 1);
    Resize(1000, 400);
    EXPECT_EQ(Title(), "VESKA - " + archive);
    EXPECT_EQ(Names(), (std::vector<std::string>{"b.txt", "a.dat", "c.bin"}));
    EXPECT_EQ(std::string(ZipFileName), archive);
}
