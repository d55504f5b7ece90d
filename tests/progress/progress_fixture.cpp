// The progress tests' fixture: stand-in archivers that print slowly, and a watcher that sees the progress window as a user does.
#include "progress_fixture.h"

#include "ids.h"
#include "pm_hooks.h"

#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr int WatchInterval = 20;

// Prints its lines slowly as an archiver at work does; the request to end is either kept (a
// mark is left, and it exits at once with code 9) or ignored.
const char StandInScript[] = R"(#!/bin/sh
if [ -n "$IGNORE" ]; then
  trap '' TERM
else
  trap 'echo terminated >"$MARK"; exit 9' TERM
fi
while IFS= read -r line; do
  printf '%s\n' "$line"
  sleep "$DELAY"
done <"$LINES"
)";

std::string Text(HWND window, USHORT id) { return pmtest::windowText(WinWindowFromID(window, id)); }

}  // namespace

unsigned long CountDone(const std::string& count) { return std::strtoul(count.c_str(), nullptr, 10); }

void ProgressTest::SetUp()
{
    ShellTest::SetUp();
    watcher = std::make_unique<QTimer>();
}

void ProgressTest::TearDown()
{
    watcher.reset();
    ShellTest::TearDown();
}

void ProgressTest::StartOn(const std::vector<FixtureMember>& members)
{
    OptionsRecord options = DistributionDefaults;
    options.SortCommand = IDM_SORT_ORIGINAL;
    WritePastFirstRun(options);
    zip = MakeArchive("big.zip", members);
    ASSERT_EQ(Start({"big.zip"}), 1);
}

std::string ProgressTest::StandInMark() const { return (root / "standin.mark").string(); }

// The settings of the stand-in reach it through the environment, which the command processor
// and the archiver inherit.
std::string ProgressTest::StandIn(const std::vector<std::string>& lines, int delayMs, bool ignoreEnd)
{
    fs::path script = root / ("standin" + std::to_string(++standIns));
    std::ofstream(script) << StandInScript;
    fs::permissions(script, fs::perms::owner_all);
    fs::path text = root / ("standin" + std::to_string(standIns) + ".lines");
    std::ofstream out(text);
    for (const std::string& line : lines)
        out << line << "\n";
    setenv("LINES", text.c_str(), 1);
    setenv("DELAY", std::to_string(delayMs / 1000.0).c_str(), 1);
    setenv("MARK", StandInMark().c_str(), 1);
    if (ignoreEnd)
        setenv("IGNORE", "1", 1);
    else
        unsetenv("IGNORE");
    return script.string();
}

HWND ProgressTest::FindProgressWindow()
{
    HWND found = NULLHANDLE;
    HENUM windows = WinBeginEnumWindows(HWND_DESKTOP);
    for (HWND window = WinGetNextWindow(windows); window != NULLHANDLE; window = WinGetNextWindow(windows))
        if (WinQueryWindowUShort(window, QWS_ID) == IDD_PROGRESS && WinIsWindowVisible(window))
            found = window;
    WinEndEnumWindows(windows);
    return found;
}

ProgressSight ProgressTest::Look(HWND window)
{
    HWND bar = WinWindowFromID(window, IDC_PROGRESS_BAR);
    return ProgressSight{
        pmtest::windowText(window),
        Text(window, IDC_PROGRESS_ACTION),
        Text(window, IDC_PROGRESS_MEMBER),
        Text(window, IDC_PROGRESS_COUNT),
        WinIsWindowVisible(bar) != FALSE,
        SLONGFROMMR(WinSendMsg(bar, PGM_QUERYLIMIT, MPVOID, MPVOID)),
        SLONGFROMMR(WinSendMsg(bar, PGM_QUERYVALUE, MPVOID, MPVOID)),
        WinIsWindowEnabled(WinWindowFromID(window, IDC_PROGRESS_STOP)) != FALSE,
    };
}

void ProgressTest::Watch(std::function<void(HWND)> whenShown, unsigned long afterCount)
{
    shownAction = std::move(whenShown);
    shownAfter = afterCount;
    QObject::connect(watcher.get(), &QTimer::timeout, [this] {
        HWND window = FindProgressWindow();
        if (window == NULLHANDLE) {
            return;
        }
        if (!CommandRunning)
            windowGoneAfterCommand = false;
        sights.push_back(Look(window));
        if (shownAction && CountDone(sights.back().Count) >= shownAfter) {
            auto action = std::move(shownAction);
            shownAction = nullptr;
            action(window);
        }
    });
    watcher->start(WatchInterval);
}

// A real click with the mouse: it reaches the program as input, through the busy filter.
void ProgressTest::ClickStop(HWND window)
{
    QWidget* button = PmWidgetFromHwnd(WinWindowFromID(window, IDC_PROGRESS_STOP));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The window took the keyboard when it appeared: Esc goes to whatever has the focus there.
void ProgressTest::PressEsc(HWND window)
{
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    ASSERT_TRUE(focus == window || WinQueryWindow(focus, QW_PARENT) == window)
        << "the keyboard is not in the progress window";
    QTest::keyClick(PmWidgetFromHwnd(focus), Qt::Key_Escape);
}
