// Test automation: scripted answers to dialogs and message boxes, time limits, a fresh-environment fixture.
#pragma once

#include "pmwin.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pmtest {

// A scripted answer to the next dialog (or message box) shown with a given window id. Steps
// run in the order written, as a user would: fields typed, buttons clicked, then one button
// pressed. A dialog that stays open after its answer takes the next answer queued for its id;
// with none left the test fails and the dialog is cancelled.
class Answer {
public:
    Answer& setText(USHORT item, const std::string& text);      // entry field or MLE
    Answer& check(USHORT item, USHORT state = 1);                // clicked until it shows state
    Answer& click(USHORT item);                                  // any button, as a mouse click
    Answer& selectLine(USHORT item, LONG line, bool on = true);  // list box
    Answer& run(std::function<void(HWND dlg)> step);             // anything else
    Answer& press(USHORT button);                                // push button id, or MBID_* of a box
    Answer& expectText(const std::string& part);                 // fails unless the texts hold it

    struct Step {
        std::function<void(HWND)> act;
    };
    std::vector<Step> steps;
    std::vector<std::string> expected;
};

Answer& answerDialog(USHORT id);
Answer& answerMessageBox(USHORT id);   // the program's own message boxes use id 0

// Every dialog and message box shown since begin(), in order.
struct Shown {
    USHORT id;
    bool messageBox;
    std::string title;
    std::string text;      // the texts of its static items and fields, one per line
    bool answered;
};
const std::vector<Shown>& shown();

// A scripted session: failures go to the reporter; after timeLimitMs every open dialog is
// cancelled, WM_QUIT is posted and the test fails; a test still running 5 s later ends the
// process so that no test can hang.
void begin(int timeLimitMs, std::function<void(const std::string&)> reportFailure);
void end();     // answers never used are failures too
bool timedOut();

// Runs a message loop until pred() holds or the time limit passes; false on time-out.
bool pumpUntil(const std::function<bool()>& pred, int ms = 5000);

// The text a window shows (controls, frames, the message box text).
std::string windowText(HWND hwnd);

}  // namespace pmtest

#ifndef PMTEST_NO_FIXTURE
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

// Each test gets its own HOME, XDG directories, TMP, profile and working directory, an anchor
// block and a message queue, and a time limit.
class PmTestFixture : public ::testing::Test {
protected:
    virtual int timeLimitMs() const { return 20000; }

    void SetUp() override
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        char pattern[] = "/tmp/vsktest-XXXXXX";
        root = mkdtemp(pattern);
        for (const char* d : {"home", "config", "data", "state", "cache", "tmp", "work", "runtime"})
            std::filesystem::create_directories(root / d);
        std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all);
        setEnv("HOME", "home");
        setEnv("XDG_CONFIG_HOME", "config");
        setEnv("XDG_DATA_HOME", "data");
        setEnv("XDG_STATE_HOME", "state");
        setEnv("XDG_CACHE_HOME", "cache");
        setEnv("XDG_RUNTIME_DIR", "runtime");
        setEnv("TMP", "tmp");
        setEnv("TMPDIR", "tmp");
        oldCwd = std::filesystem::current_path();
        std::filesystem::current_path(root / "work");
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        pmtest::begin(timeLimitMs(), [](const std::string& m) { ADD_FAILURE() << m; });
    }

    void TearDown() override
    {
        pmtest::end();
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
        std::filesystem::current_path(oldCwd);
        for (auto& [name, value] : savedEnv) {
            if (value.has) setenv(name.c_str(), value.text.c_str(), 1);
            else unsetenv(name.c_str());
        }
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    std::filesystem::path root;   // the test's own directory tree
    HAB hab = 0;
    HMQ hmq = 0;

private:
    struct Saved {
        bool has;
        std::string text;
    };
    void setEnv(const char* name, const char* sub)
    {
        const char* old = getenv(name);
        savedEnv.emplace_back(name, Saved{old != nullptr, old ? old : ""});
        setenv(name, (root / sub).c_str(), 1);
    }
    std::vector<std::pair<std::string, Saved>> savedEnv;
    std::filesystem::path oldCwd;
};
#endif
