// The log file, the trace on standard error and the internal-error prompt's text.
#include "diag.h"
#include "engine_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class LogFileTest : public EngineTest {
protected:
    // The log is closed after each test, so the next test's OpenLog opens it anew.
    void TearDown() override
    {
        CloseLog();
        EngineTest::TearDown();
    }
    std::string LogPath() const { return Scratch() + "/state/veska/veska.log"; }
};

TEST_F(LogFileTest, LivesInTheStateDirectory)
{
    char path[4096];
    ASSERT_TRUE(LogFilePath(path, sizeof path));
    EXPECT_EQ(std::string(path), LogPath());
    // Without XDG_STATE_HOME the log goes under HOME/.local/state, and a relative value is ignored
    // the same way.
    UnsetEnv("XDG_STATE_HOME");
    ASSERT_TRUE(LogFilePath(path, sizeof path));
    EXPECT_EQ(std::string(path), Scratch() + "/home/.local/state/veska/veska.log");
    SetEnv("XDG_STATE_HOME", "relative/is/ignored");
    ASSERT_TRUE(LogFilePath(path, sizeof path));
    EXPECT_EQ(std::string(path), Scratch() + "/home/.local/state/veska/veska.log");
}

TEST_F(LogFileTest, EachOpeningStartsWithAStarAndLinesAreAppendedAtOnce)
{
    // Each OpenLog that actually opens the log writes a "*" line first; a second call while open
    // adds nothing.
    WriteFile(LogPath(), "");
    OpenLog();
    OpenLog();   // already open: adds nothing
    Trace("pkzip2 -vo /tmp/100%.zip");
    Trace("two\nlines %s %d");
    // "%" sequences are logged literally, and a line end inside a text is kept as it is.
    EXPECT_EQ(ReadFile(LogPath()), "*\npkzip2 -vo /tmp/100%.zip\ntwo\nlines %s %d\n");
    CloseLog();
    Trace("not logged while closed");
    OpenLog();
    Trace("again");
    EXPECT_EQ(ReadFile(LogPath()),
              "*\npkzip2 -vo /tmp/100%.zip\ntwo\nlines %s %d\n*\nagain\n");
}

TEST_F(LogFileTest, LongTextsAreLoggedWhole)
{
    std::string text(5000, 'q');
    OpenLog();
    Trace(text.c_str());
    std::string log = ReadFile(LogPath());
    EXPECT_NE(log.find(text + "\n"), std::string::npos);
}

TEST_F(LogFileTest, AnUnwritableLocationLeavesLoggingOff)
{
    WriteFile(Scratch() + "/blocked", "a file, not a directory");
    // XDG_STATE_HOME names a file, so no log directory can be made there; the file must stay
    // untouched.
    SetEnv("XDG_STATE_HOME", Scratch() + "/blocked");
    OpenLog();
    Trace("nowhere to go");
    SetEnv("XDG_STATE_HOME", Scratch() + "/state");
    EXPECT_EQ(ReadFile(Scratch() + "/blocked"), "a file, not a directory");
    // The next opening, with a usable place, logs again.
    OpenLog();
    Trace("somewhere");
    EXPECT_NE(ReadFile(LogPath()).find("*\nsomewhere\n"), std::string::npos);
}

TEST_F(LogFileTest, TracedLinesReachStandardErrorWhenAsked)
{
    testing::internal::CaptureStderr();
    // Nothing reaches standard error before InitAuxTrace, and VESKAAUX only has to be set, even
    // empty.
    Trace("before the trace is on");
    SetEnv("VESKAAUX", "");
    InitAuxTrace();
    Trace("cmd 50% done");
    WriteAuxTrace("raw %s text");
    std::string err = testing::internal::GetCapturedStderr();
    // Trace adds a line end and WriteAuxTrace does not; neither treats "%" as a format.
    EXPECT_EQ(err, "cmd 50% done\nraw %s text");
}

TEST(InternalErrorText, FormatsModuleLineAndLastError)
{
    char prompt[InternalErrorSize];
    FormatInternalError("cmd", 50, "n/a", prompt);
    // The parts are joined with "\n\r" and end with the question.
    EXPECT_STREQ(prompt, "Internal error\n\rAssert in cmd line 50\n\rLast error: n/a\n\rAbort VESKA?");
}

TEST(InternalErrorText, ALongLastErrorIsCutButTheQuestionStays)
{
    std::string lastError(2000, 'e');
    char prompt[InternalErrorSize + 16];
    // Filling the buffer with 'Z' shows whether anything is written past InternalErrorSize.
    std::memset(prompt, 'Z', sizeof prompt);
    FormatInternalError("misc", 611, lastError.c_str(), prompt);
    std::string text(prompt);
    // Only the last error is cut: the text fills InternalErrorSize - 1 characters and still ends
    // with the question.
    EXPECT_EQ(text.size(), static_cast<std::size_t>(InternalErrorSize - 1));
    EXPECT_EQ(text.substr(text.size() - 14), "\n\rAbort VESKA?");
    EXPECT_EQ(prompt[InternalErrorSize], 'Z');
}

}  // namespace
