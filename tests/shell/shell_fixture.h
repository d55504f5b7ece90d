// The shell tests' fixture: the real start-up in-process with fresh settings, and what a user does and sees.
#pragma once

#include "pmtest.h"

#include "globals.h"
#include "options.h"

#include <QString>
#include <Qt>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QWidget;

// One member of a fixture archive: its path, size in bytes and modification time.
struct FixtureMember {
    std::string Path;
    int Size;
    const char* Time;   // "YYYY-MM-DD hh:mm", local time
};

class ShellTest : public PmTestFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // ---- settings
    // The profile as the first run leaves it (version 3, the given record, the archivers'
    // names), so that the start-up shows no first-run dialog.
    void WritePastFirstRun(const OptionsRecord& options = DistributionDefaults);
    void WriteProfile(const char* key, const void* data, ULONG size);
    bool ProfileHas(const char* key);
    std::string ProfileValue(const char* key);

    // ---- the program
    // StartUp with argv {"veska", args...}; remembers that the program runs.
    USHORT Start(const std::vector<std::string>& args = {});
    // Closes the main window as a user does and runs the loop to its end, then Shutdown.
    void Quit();
    // Dispatches everything queued so far, including whatever it leads to.
    void Settle();

    // ---- acting
    QAction* MenuAction(USHORT id);
    QMenu* PullDown(USHORT menuId);
    void ChooseMenu(USHORT id);                      // the menu item, clicked (queued)
    void PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  QWidget* target = nullptr);        // to the focus widget by default
    void ClickLine(int line);
    void Resize(LONG cx, LONG cy);
    QWidget* Widget(HWND window);

    // ---- seeing
    std::vector<std::string> Lines();
    std::vector<std::string> Names();                // the first column of each line
    std::vector<LONG> SelectedLines();
    std::string Title();
    BOOL ButtonEnabled(USHORT id);
    // Opens the pull-down holding the item, as a user does, and reads the item's state.
    bool MenuItemEnabled(USHORT menuId, USHORT id);
    bool MenuItemChecked(USHORT id);
    std::vector<USHORT> CheckedSortItems();
    // The title of the panel the help window shows; empty when no help window is up.
    std::string HelpHeading();
    static std::string PanelTitle(unsigned panel);

    // ---- files
    std::string MakeArchive(const std::string& name, const std::vector<FixtureMember>& members);
    static std::string ProgramDir() { return VSK_PROGRAM_DIR; }
    std::string Work() const { return (root / "work").string(); }

    bool running = false;
};

// Three members whose five sort orders all differ.
extern const std::vector<FixtureMember> ThreeMembers;

// The archive's member names as Info-ZIP reads them, sorted; empty when there is no archive.
std::vector<std::string> InfoZipMembers(const std::string& zip);
