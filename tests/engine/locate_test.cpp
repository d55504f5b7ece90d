// Finding the archivers on a temporary PATH with real files, checking named ones, and the
// program directory.
#include "engine_env.h"
#include "globals.h"
#include "locate.h"
#include "options.h"
#include "pmprf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Three kinds of fake program: a shell script that runs, a file that begins with the MZ header of
// DOS-style executables, and a script without execute permission.
enum class Kind { Runnable, DosProgram, NotExecutable };

void MakeProgram(const std::string& path, Kind kind)
{
    fs::create_directories(fs::path(path).parent_path());
    // The DOS bytes are built with an explicit length of 6 because the literal holds zero bytes
    // that a plain C string would cut short.
    WriteFile(path, kind == Kind::DosProgram ? std::string("MZ\x90\0\3\0", 6) : "#!/bin/sh\nexit 0\n");
    // Only NotExecutable gets mode 0644, so a DOS file is executable and the search must refuse it
    // by its content.
    fs::permissions(path, kind == Kind::NotExecutable ? fs::perms(0644) : fs::perms(0755));
}

// Returns "<missing>" when the query fails, so an absent key is told apart from a stored empty
// name.
std::string StoredText(const char* key)
{
    char text[PathBufferSize] = {};
    ULONG size = sizeof text;
    if (!PrfQueryProfileData(HINI_USERPROFILE, ProfileApp, key, text, &size))
        return "<missing>";
    return text;
}

// Each test gets a PATH of exactly two fresh scratch directories, first then second, so only
// programs made by the test can be found.
class ArchiverSearch : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        root_ = Scratch() + "/search";
        first_ = root_ + "/bin1";
        second_ = root_ + "/bin2";
        fs::create_directories(first_);
        fs::create_directories(second_);
        SetEnv("PATH", first_ + ":" + second_);
        // Both names start empty so a result left by an earlier test cannot leak in.
        PkzipProgram[0] = PkunzipProgram[0] = '\0';
    }
    std::string root_, first_, second_;
};

// Candidate order outranks PATH order: pkzipf in the second directory beats plain pkzip in the
// first, and pkunzip2 beats pkunzip the same way. A success returns 1, sets both globals to the
// bare names and stores the same names in the profile.
TEST_F(ArchiverSearch, TakesTheFirstUsableCandidateInOrder)
{
    MakeProgram(first_ + "/pkzip", Kind::Runnable);
    MakeProgram(second_ + "/pkzipf", Kind::Runnable);
    MakeProgram(second_ + "/pkunzip2", Kind::Runnable);
    MakeProgram(first_ + "/pkunzip", Kind::Runnable);
    ASSERT_EQ(FindArchivers(), 1);
    EXPECT_STREQ(PkzipProgram, "pkzipf");
    EXPECT_STREQ(PkunzipProgram, "pkunzip2");
    EXPECT_EQ(StoredText(KeyPkzip), "pkzipf");
    EXPECT_EQ(StoredText(KeyPkunzip), "pkunzip2");
}

// pkzip2 is a DOS file and pkunzip2 lacks execute rights, yet both are passed over silently
// because later candidates run; no message box is answered here.
TEST_F(ArchiverSearch, PassesOverCandidatesThatCannotRunWithoutAMessage)
{
    MakeProgram(first_ + "/pkzip2", Kind::DosProgram);
    MakeProgram(first_ + "/pkzipf", Kind::Runnable);
    MakeProgram(first_ + "/pkunzip2", Kind::NotExecutable);
    MakeProgram(second_ + "/pkunzipf", Kind::Runnable);
    ASSERT_EQ(FindArchivers(), 1);
    EXPECT_STREQ(PkzipProgram, "pkzipf");
    EXPECT_STREQ(PkunzipProgram, "pkunzipf");
}

// TryArchiver looks only in the first PATH directory holding the name. A runnable pkzip2 there
// gives ArchiverUsable with its full path left in MessageBuffer, and after PATH is reversed the
// DOS copy found first gives ArchiverCannotRun although a runnable one follows.
TEST_F(ArchiverSearch, TheFirstPathDirectoryDecides)
{
    MakeProgram(first_ + "/pkzip2", Kind::Runnable);
    MakeProgram(second_ + "/pkzip2", Kind::DosProgram);
    EXPECT_EQ(TryArchiver("pkzip2"), ArchiverUsable);
    EXPECT_EQ(std::string(MessageBuffer), first_ + "/pkzip2");
    SetEnv("PATH", second_ + ":" + first_);
    EXPECT_EQ(TryArchiver("pkzip2"), ArchiverCannotRun);
    EXPECT_EQ(CheckArchiverFile("pkzip2"), ArchiverCannotRun);
}

// An empty PATH entry and "." are both present and a runnable pkzip2 sits in the current
// directory, yet the name is not found. EXPECT rather than ASSERT keeps the test running to its
// last line, so the working directory is always restored.
TEST_F(ArchiverSearch, TheCurrentDirectoryIsNeverSearched)
{
    fs::path here = fs::current_path();
    fs::current_path(root_);
    MakeProgram(root_ + "/pkzip2", Kind::Runnable);
    SetEnv("PATH", first_ + "::.:" + second_);
    EXPECT_EQ(TryArchiver("pkzip2"), ArchiverNotFound);
    EXPECT_EQ(CheckArchiverFile("pkzip2"), ArchiverNotFound);
    fs::current_path(here);
}

// Names with a slash are checked at that path and bare names are looked up on PATH.
TEST_F(ArchiverSearch, NamedProgramsAreCheckedAsGiven)
{
    MakeProgram(first_ + "/mypkzip", Kind::Runnable);
    MakeProgram(first_ + "/dospkzip", Kind::DosProgram);
    struct FileCase {
        std::string name;
        USHORT result;
    };
    const FileCase cases[] = {
        {first_ + "/mypkzip", ArchiverUsable},
        {"mypkzip", ArchiverUsable},
        {first_ + "/dospkzip", ArchiverCannotRun},
        {"dospkzip", ArchiverCannotRun},
        {root_ + "/no/such/pkzip2", ArchiverNotFound},
        {"no-such-pkzip", ArchiverNotFound},
        {first_, ArchiverNotFound},   // a directory is no program file
    };
    // Streaming the name marks which row failed.
    for (const FileCase& c : cases)
        EXPECT_EQ(CheckArchiverFile(c.name.c_str()), c.result) << c.name;
}

TEST_F(ArchiverSearch, BothUsableNamesPassTheCheck)
{
    MakeProgram(first_ + "/pkzip2", Kind::Runnable);
    MakeProgram(second_ + "/pkunzip2", Kind::Runnable);
    // A bare name and an absolute path may be mixed; with both usable the result is 1.
    EXPECT_EQ(CheckArchivers(NULLHANDLE, "pkzip2", (second_ + "/pkunzip2").c_str()), 1);
}

// Only a DOS pkzip exists, so the cannot-run message appears and 0 comes back. Both globals stay
// at the plain names and nothing is stored, even though pkunzip2 would run.
TEST_F(ArchiverSearch, OnlyAProgramForAnotherSystemIsRefusedWithItsMessage)
{
    MakeProgram(second_ + "/pkzip", Kind::DosProgram);
    MakeProgram(second_ + "/pkunzip2", Kind::Runnable);
    pmtest::answerMessageBox(0).expectText("PKZIP cannnt be run under OS/2").press(MBID_OK);
    EXPECT_EQ(FindArchivers(), 0);
    EXPECT_STREQ(PkzipProgram, "pkzip");
    EXPECT_STREQ(PkunzipProgram, "pkunzip");
    EXPECT_EQ(StoredText(KeyPkzip), "<missing>");
}

// The compressor is found but the extractor is absent: one message, a result of 0, PkzipProgram
// keeps pkzip2, the extractor name falls back to pkunzip, and neither key is written.
TEST_F(ArchiverSearch, AMissingExtractorIsToldAndNothingIsStored)
{
    MakeProgram(first_ + "/pkzip2", Kind::Runnable);
    pmtest::answerMessageBox(0).expectText("PKUNZIP not found in your path").press(MBID_OK);
    EXPECT_EQ(FindArchivers(), 0);
    EXPECT_STREQ(PkzipProgram, "pkzip2");
    EXPECT_STREQ(PkunzipProgram, "pkunzip");
    EXPECT_EQ(StoredText(KeyPkzip), "<missing>");
    EXPECT_EQ(StoredText(KeyPkunzip), "<missing>");
    ASSERT_EQ(pmtest::shown().size(), 1u);
}

TEST_F(ArchiverSearch, AnExtractorThatCannotRunIsToldByItsLastCandidate)
{
    // Every pkunzip candidate exists and none runs. Whether the last one, plain pkunzip, is a DOS
    // file or not executable, the message is the cannot-run one, not the not-found one.
    for (Kind last : {Kind::DosProgram, Kind::NotExecutable}) {
        // Each pass starts from the same files, and the box count taken before it checks for
        // exactly one new box.
        fs::remove_all(first_);
        MakeProgram(first_ + "/pkzip2", Kind::Runnable);
        MakeProgram(first_ + "/pkunzip2", Kind::DosProgram);
        MakeProgram(first_ + "/pkunzipf", Kind::NotExecutable);
        MakeProgram(first_ + "/pkunzip", last);
        std::size_t before = pmtest::shown().size();
        pmtest::answerMessageBox(0).expectText("PKUNZIP cannnt be run under OS/2").press(MBID_OK);
        EXPECT_EQ(FindArchivers(), 0);
        EXPECT_STREQ(PkunzipProgram, "pkunzip");
        EXPECT_EQ(StoredText(KeyPkunzip), "<missing>");
        EXPECT_EQ(pmtest::shown().size(), before + 1);
    }
}

// With both directories empty only the compressor's not-found message is shown; the extractor is
// not reported on its own.
TEST_F(ArchiverSearch, NoArchiverAtAllIsOneMessage)
{
    pmtest::answerMessageBox(0).expectText("PKZIP not found in your path").press(MBID_OK);
    EXPECT_EQ(FindArchivers(), 0);
    EXPECT_EQ(pmtest::shown().size(), 1u);
}

// CheckArchivers stops at the first failing name: the missing path is reported with its full text
// and the DOS extractor is never checked, as the single box shows. CheckArchiverEntry then reports
// that name by itself.
TEST_F(ArchiverSearch, NamedProgramsThatFailAreToldOneAtATime)
{
    MakeProgram(first_ + "/dospkunzip", Kind::DosProgram);
    std::string missing = root_ + "/nowhere/pkzip2";
    pmtest::answerMessageBox(0).expectText("Could not find " + missing).press(MBID_OK);
    EXPECT_EQ(CheckArchivers(NULLHANDLE, missing.c_str(), "dospkunzip"), 0);
    EXPECT_EQ(pmtest::shown().size(), 1u) << "the second name is not looked at";
    pmtest::answerMessageBox(0).expectText("dospkunzip cannot be run under OS/2").press(MBID_OK);
    EXPECT_EQ(CheckArchiverEntry(NULLHANDLE, "dospkunzip"), ArchiverCannotRun);
}

using ProgramDirectory = EngineTest;

// VESKADIR is taken as given, with no trailing slash added. Once it is unset, the directory of the
// running executable is used, read through /proc/self/exe and kept with its trailing slash.
TEST_F(ProgramDirectory, FromVeskadirUnchangedOrFromTheRunningProgram)
{
    SetEnv("VESKADIR", "/opt/tools");
    FindProgramDir();
    EXPECT_STREQ(ProgramDir, "/opt/tools");
    UnsetEnv("VESKADIR");
    FindProgramDir();
    std::string self = fs::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(std::string(ProgramDir), self.substr(0, self.rfind('/') + 1));
}

}  // namespace
