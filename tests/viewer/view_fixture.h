// The viewer tests' fixture: archives with members of chosen bytes, and what the View windows show.
#pragma once

#include "shell_fixture.h"

#include <string>
#include <vector>

struct MemberBytes {
    std::string Path;
    std::string Bytes;
};

class ViewTest : public ShellTest {
protected:
    // An archive in the working directory made by pkzip2 from files of the given bytes, in
    // that order; returns its name.
    std::string MakeBytesArchive(const std::string& name, const std::vector<MemberBytes>& members);
    // Past the first run, started on the archive and listed.
    void StartOn(const std::string& archive, const OptionsRecord& options = DistributionDefaults);
    void SelectLines(const std::vector<LONG>& lines);
    void DeselectAll();
    void DoubleClickLine(int line);

    // ---- inside a dialog's answer
    static HWND Item(HWND dialog, USHORT id) { return WinWindowFromID(dialog, id); }
    static bool Enabled(HWND dialog, USHORT id) { return WinIsWindowEnabled(Item(dialog, id)); }
    static bool Checked(HWND dialog, USHORT id);
    static std::string Title(HWND dialog) { return pmtest::windowText(dialog); }
    // The window with the focus once the desktop has activated the dialog, as it does a
    // moment after showing it.
    HWND FocusIn(HWND dialog);
    // The whole text of the View window, as the user sees it.
    std::string ShownText(HWND dialog);
    // Keys to the window's text control, then dispatched as a user's would be.
    void TypeInText(HWND dialog, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static std::string Clipboard();
    std::vector<USHORT> ShownIds();
};

// The member's text as the View window shows it: each captured line and a line end.
std::string AsShown(const std::vector<std::string>& lines);
