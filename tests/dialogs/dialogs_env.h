// The dialog tests' fixture: a fresh environment per test, the program's dialog resources, a
// main frame with its client and list box, and the settings and buffers as a new run has them.
#pragma once

#include "pmtest.h"

#include <filesystem>
#include <string>
#include <vector>

class DialogTest : public PmTestFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The profile's bytes under application app, key key; empty when the key is missing.
    static std::string ProfileBytes(const char* key, const char* app = "VESKA");
    static bool ProfileHas(const char* key, const char* app = "VESKA");
    // The lines of a list box.
    static std::vector<std::string> ListLines(HWND list);
    static std::string ItemText(HWND dlg, USHORT id);
    static bool IsChecked(HWND dlg, USHORT id);
    static bool IsEnabled(HWND dlg, USHORT id);
    // Texts of every message box shown so far.
    static std::vector<std::string> MessageTexts();

    static std::string ReadFile(const std::filesystem::path& path);
    static void WriteFile(const std::filesystem::path& path, const std::string& bytes, bool runnable = false);

    // The build's program directory, with its trailing '/'.
    static std::string BuildProgramDir();
};
