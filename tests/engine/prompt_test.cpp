// The internal-error prompt: its last-error text, No carrying on, Yes ending the process with 1,
// and a report from a worker thread shown on the main thread while the worker waits.
#include "diag.h"
#include "engine_env.h"
#include "globals.h"
#include "pmdos.h"
#include "pmwin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

using InternalErrorPrompt = EngineTest;

TEST_F(InternalErrorPrompt, NoCarriesOnAndTheFirstReportHasNoLastError)
{
    pmtest::answerMessageBox(0)
        .expectText("Assert in cmd line 50")
        .expectText("Last error: n/a")
        .expectText("Abort VESKA?")
        .press(MBID_NO);
    EXPECT_EQ(ReportInternalError("cmd", 50), MBID_NO);
    ASSERT_EQ(pmtest::shown().size(), 1u);
    EXPECT_TRUE(pmtest::shown()[0].messageBox);
    EXPECT_EQ(pmtest::shown()[0].title, "VESKA");
}

TEST_F(InternalErrorPrompt, AfterAPlatformFailureTheLastErrorIsNamed)
{
    EXPECT_FALSE(WinSetWindowText(0x7FFF0001, "no such window"));
    pmtest::answerMessageBox(0).expectText("Assert in misc line 611").press(MBID_NO);
    ReportPmFailure("misc", 611);
    ASSERT_EQ(pmtest::shown().size(), 1u);
    EXPECT_EQ(pmtest::shown()[0].text.find("Last error: n/a"), std::string::npos)
        << pmtest::shown()[0].text;
    // Later reports keep naming the window system's last error, whatever their cause.
    pmtest::answerMessageBox(0).expectText("Assert in list line 58").press(MBID_NO);
    ReportInternalError("list", 58);
    EXPECT_EQ(pmtest::shown()[1].text.find("Last error: n/a"), std::string::npos);
}

TEST_F(InternalErrorPrompt, ChecksReportOnlyFailures)
{
    CheckDos(NO_ERROR);
    int value = 0;
    EXPECT_EQ(CheckAlloc(&value), &value);
    EXPECT_TRUE(pmtest::shown().empty());
    pmtest::answerMessageBox(0).expectText("Assert in misc line").press(MBID_NO);
    CheckDos(ERROR_ACCESS_DENIED);
    pmtest::answerMessageBox(0).expectText("Assert in misc line").press(MBID_NO);
    EXPECT_EQ(CheckAlloc(nullptr), nullptr);
    EXPECT_EQ(pmtest::shown().size(), 2u);
}

TEST_F(InternalErrorPrompt, YesEndsTheProcessWithOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            pmtest::answerMessageBox(0).press(MBID_YES);
            ReportInternalError("win", 101);
        },
        ::testing::ExitedWithCode(1), "");
}

std::atomic<bool> WorkerDone;
std::atomic<USHORT> WorkerAnswer;

void ReportingWorker(PVOID)
{
    MarkWorkerThread();
    WorkerAnswer = ReportInternalError("cmd", 140);
    WorkerDone = true;
}

TEST_F(InternalErrorPrompt, AWorkersPromptShowsOnTheMainThreadWhileTheWorkerWaits)
{
    PrepareWorkerReports();
    WorkerDone = false;
    WorkerAnswer = 0;
    pmtest::answerMessageBox(0).expectText("Assert in cmd line 140").press(MBID_NO);
    TID worker = 0;
    ASSERT_EQ(DosCreateThread(ReportingWorker, nullptr, &worker), NO_ERROR);
    EXPECT_TRUE(pmtest::pumpUntil([] { return WorkerDone.load(); }, 10000));
    EXPECT_EQ(WorkerAnswer.load(), MBID_NO);
    ASSERT_EQ(pmtest::shown().size(), 1u);
}

}  // namespace
