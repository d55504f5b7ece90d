// The internal-error prompt: its last-error text, No carrying on, Yes ending the process with 1,
// and a report from a worker thread shown on the main thread while the worker waits.
#include "diag.h"
#include "engine_env.h"
#include "globals.h"
#include "pmdos.h"
#include "pmwin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace {

using InternalErrorPrompt = EngineTest;

TEST_F(InternalErrorPrompt, NoCarriesOnAndTheFirstReportHasNoLastError)
{
    // The first report of a process: run in a process of its own, since an earlier platform
    // failure would stay reported for the rest of the run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            pmtest::answerMessageBox(0).press(MBID_NO);
            bool carriedOn = ReportInternalError("cmd", 50) == MBID_NO;
            const auto& shown = pmtest::shown();
            bool asDocumented = shown.size() == 1 && shown[0].messageBox && shown[0].title == "VESKA"
                                && shown[0].text.find("Assert in cmd line 50") != std::string::npos
                                && shown[0].text.find("Last error: n/a") != std::string::npos
                                && shown[0].text.find("Abort VESKA?") != std::string::npos;
            std::_Exit(carriedOn && asDocumented ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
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
