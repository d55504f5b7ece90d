// The contract between the program's help tables and the shipped help library: every panel
// that F1, a Help button, the Help menu or the file-open dialog can ask for exists.
#include "help_format.h"
#include "pmhelp.h"
#include "resources.h"

#define PMTEST_NO_FIXTURE
#include "pmtest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

namespace {

constexpr USHORT kHelpTableId = 6019;
constexpr USHORT kRowWords = 4;
// Panels asked for outside the tables: keys help (HM_QUERY_KEYS_HELP) and the file-open
// dialog's help callback (panels 4, 40 and 1).
constexpr unsigned kOtherPanels[] = {6007, 4, 40, 1};

vskhelp::Library ShippedLibrary()
{
    std::ifstream in(PROGRAM_HELP, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    vskhelp::Library library;
    std::string why;
    EXPECT_TRUE(vskhelp::ReadLibrary(bytes, library, why)) << why;
    return library;
}

std::set<unsigned> PanelsTheTablesName()
{
    std::set<unsigned> panels;
    for (USHORT at = 0; at + kRowWords <= HelpTable.count && HelpTable.words[at]; at += kRowWords)
        panels.insert(HelpTable.words[at + 3]);
    for (USHORT s = 0; s < HelpSubtableCount; ++s) {
        const HELPTABLEDEF& sub = HelpSubtables[s].Table;
        const USHORT rowWords = sub.words[0];
        for (USHORT at = 1; rowWords >= 2 && at + rowWords <= sub.count && sub.words[at]; at += rowWords)
            panels.insert(sub.words[at + 1]);
    }
    return panels;
}

TEST(HelpContract, EveryPanelTheProgramAsksForIsInTheLibrary)
{
    vskhelp::Library library = ShippedLibrary();
    std::set<unsigned> wanted = PanelsTheTablesName();
    ASSERT_FALSE(wanted.empty());
    wanted.insert(std::begin(kOtherPanels), std::end(kOtherPanels));
    for (unsigned id : wanted)
        EXPECT_NE(library.Find(id), nullptr) << "veska.hlp has no panel " << id;
}

TEST(HelpContract, TheProgramsHelpTableIsAccepted)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    HAB hab = WinInitialize(0);
    ASSERT_TRUE(RegisterProgramResources());
    HELPINIT init{};
    init.cb = sizeof init;
    init.phtHelpTable = HELPTABLE_FROM_RESOURCE(kHelpTableId);
    init.pszHelpWindowTitle = "VESKA Help Information";
    init.pszHelpLibraryName = PROGRAM_HELP;
    HWND instance = WinCreateHelpInstance(hab, &init);
    ASSERT_NE(instance, NULLHANDLE);
    EXPECT_EQ(init.ulReturnCode, 0u);
    EXPECT_TRUE(WinDestroyHelpInstance(instance));
    WinTerminate(hab);
}

}  // namespace
