// The progress tests' fixture: stand-in archivers that print slowly, and a watcher that sees the progress window as a user does.
#pragma once

#include "shell_fixture.h"

#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the progress window showed at one moment.
struct ProgressSight {
    std::string Title;
    std::string Action;
    std::string Member;
    std::string Count;
    bool BarShown;
    LONG BarLimit;
    LONG BarValue;
    bool StopEnabled;
};

class ProgressTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts VESKA on an archive of the members (made with our pkzip2), sorted as stored.
    void StartOn(const std::vector<FixtureMember>& members);
    // A stand-in archiver that prints the lines one by one, delayMs apart. Asked to end, it
    // writes "terminated" to the file StandInMark() and exits, unless it ignores the request.
    std::string StandIn(const std::vector<std::string>& lines, int delayMs, bool ignoreEnd = false);
    std::string StandInMark() const;

    // Watches the screen every 20 ms while the test runs its commands; whenShown runs once,
    // the first time the window shows a count with at least `afterCount` members done.
    void Watch(std::function<void(HWND window)> whenShown = nullptr, unsigned long afterCount = 0);
    static HWND FindProgressWindow();
    static ProgressSight Look(HWND window);
    void ClickStop(HWND window);
    void PressEsc(HWND window);

    std::vector<ProgressSight> sights;
    bool windowGoneAfterCommand = true;
    std::string zip;

private:
    std::unique_ptr<QTimer> watcher;
    std::function<void(HWND)> shownAction;
    unsigned long shownAfter = 0;
    int standIns = 0;
};

// The number at the start of a count line ("3 of 6 members" -> 3).
unsigned long CountDone(const std::string& count);
