// The members an action will work on, counted from the listing for its progress window.
#include "engine_env.h"
#include "globals.h"
#include "list.h"
#include "main_window.h"
#include "pmwin.h"
#include "progress.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ProgressTotal : public EngineTest {};

// Entries 1 and 3 are directories ("docs/", "src/"); lines 0, 1 and 4 are selected. The
// extractor reports directory members only when it recreates directories.
TEST_F(ProgressTotal, CountsListedOrSelectedMembersWithOrWithoutDirectories)
{
    CreateMainWindow();
    char file[] = "a.txt";
    char none[] = "";
    ArchiveEntry entries[5] = {};
    for (int i = 0; i < 5; ++i) {
        entries[i].Next = i < 4 ? &entries[i + 1] : nullptr;
        entries[i].Name = i == 1 || i == 3 ? none : file;
        WinSendMsg(MainListBox, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(const_cast<char*>("line")));
    }
    EntryList.Head = &entries[0];
    SelectLines({0, 1, 4});
    struct Case {
        BOOL selectedOnly, withDirectories;
        ULONG total;
    } cases[] = {{FALSE, TRUE, 5}, {FALSE, FALSE, 3}, {TRUE, TRUE, 3}, {TRUE, FALSE, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(CountListedMembers(c.selectedOnly, c.withDirectories), c.total)
            << c.selectedOnly << " " << c.withDirectories;
    EntryList.Head = nullptr;
    EntryList.Cursor = nullptr;
    DestroyMainWindow();
}

}  // namespace
