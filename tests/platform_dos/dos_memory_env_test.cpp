// Segments, the environment, the process start hook, modules, and the process-wide switches.
#include "pmdos.h"
#include "test_dirs.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks the segment, environment, process-start, module and switch calls against real memory,
// processes and files. Segments are zero-filled blocks addressed through MAKEP, SELECTOROF and
// OFFSETOF, and a freed selector is refused even after its slot is used again. The StartHook
// fixture copies a probe program and the platform library into a temporary directory, runs the
// probe with its output on a pipe and compares what it prints with the variables, program name and
// arguments the hook should give it. Modules are shared libraries whose entry points are found by
// exact name.
TEST(DosSegments, AllocateAddressFreeAndRefuseStaleSelectors)
{
    SEL sel = 0;
    ASSERT_EQ(DosAllocSeg(100, &sel, SEG_GIVEABLE), NO_ERROR);
    ASSERT_NE(sel, 0);
    auto base = static_cast<PBYTE>(MAKEP(sel, 0));
    ASSERT_NE(base, nullptr);
    // A new 100-byte block must come back with every byte zero.
    EXPECT_EQ(std::vector<BYTE>(base, base + 100), std::vector<BYTE>(100, 0)) << "zero-filled";
    std::memcpy(base + 8, "/a/b.txt", 9);
    PVOID text = MAKEP(sel, 8);
    // Any address inside the block maps back to its selector, including the last byte at 99, while
    // an unrelated stack address answers 0.
    EXPECT_EQ(SELECTOROF(text), sel);
    EXPECT_EQ(OFFSETOF(text), 8u);
    EXPECT_EQ(SELECTOROF(base + 99), sel);
    int elsewhere = 0;
    EXPECT_EQ(SELECTOROF(&elsewhere), 0);

    // Freeing through the selector taken from an inner pointer frees the whole block.
    ASSERT_EQ(DosFreeSeg(SELECTOROF(text)), NO_ERROR);
    EXPECT_EQ(DosFreeSeg(sel), ERROR_ACCESS_DENIED) << "freed twice";
    // After freeing, MAKEP gives null for the old selector.
    EXPECT_EQ(MAKEP(sel, 0), nullptr);
    SEL again = 0;
    ASSERT_EQ(DosAllocSeg(16, &again, 0), NO_ERROR);
    EXPECT_NE(again, sel) << "a reused slot gets a new selector";
    // The old selector is still refused after its slot holds a new block.
    EXPECT_EQ(DosFreeSeg(sel), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosFreeSeg(again), NO_ERROR);
}

TEST(DosSegments, SizesBeyondSixtyFourKilobytesAndZeroMeaningSixtyFour)
{
    SEL big = 0, whole = 0;
    // 300000 bytes is more than 64 KB, yet its last byte, at 299999, still maps back to the one
    // selector.
    ASSERT_EQ(DosAllocSeg(300000, &big, 0), NO_ERROR);
    EXPECT_EQ(SELECTOROF(static_cast<PBYTE>(MAKEP(big, 0)) + 299999), big);
    // A size of 0 allocates 65536 bytes, so offset 65535 lies inside the block.
    ASSERT_EQ(DosAllocSeg(0, &whole, 0), NO_ERROR);
    EXPECT_EQ(SELECTOROF(static_cast<PBYTE>(MAKEP(whole, 0)) + 65535), whole);
    EXPECT_EQ(DosFreeSeg(big), NO_ERROR);
    EXPECT_EQ(DosFreeSeg(whole), NO_ERROR);
}

// ---------------------------------------------------------------------------------------------
TEST(DosEnvironment, ScanFindsVariablesAndGetEnvNamesTheRealExecutable)
{
    // ScopedEnv sets the variable for this scope; std::nullopt makes sure the second one is
    // absent.
    ScopedEnv set("VSKTEST_VAR", "c:\\tools\\");
    ScopedEnv unset("VSKTEST_NONE", std::nullopt);
    PCSZ value = nullptr;
    ASSERT_EQ(DosScanEnv("VSKTEST_VAR", &value), NO_ERROR);
    EXPECT_STREQ(value, "c:\\tools\\");
    EXPECT_EQ(DosScanEnv("VSKTEST_NONE", &value), ERROR_ENVVAR_NOT_FOUND);

    USHORT sel = 0, off = 0;
    // The selector and offset make a pointer to the running program's full path, compared with the
    // resolved /proc/self/exe.
    ASSERT_EQ(DosGetEnv(&sel, &off), NO_ERROR);
    const char* program = static_cast<const char*>(MAKEP(sel, off));
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(std::string(program), std::filesystem::canonical("/proc/self/exe").string());
}

// The probe runs the start hook in a program directory of its own, as the real program would.
class StartHook : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The library is copied next to the probe under its own file name, giving the probe the
        // directory layout it runs in.
        std::filesystem::copy_file(DOS_START_PROBE, dir / "probe");
        std::filesystem::copy_file(DOS_PLATFORM_LIBRARY,
                                   dir / std::filesystem::path(DOS_PLATFORM_LIBRARY).filename().string());
        // Resolved so that links in the temporary path do not break string comparisons with what
        // the probe prints.
        programDir = std::filesystem::canonical(dir.Path()).string();
    }

    // Places a runnable shell script with the given name in the program directory.
    void Provide(const char* name) { WriteFile(dir / name, "#!/bin/sh\nexit 0\n", 0755); }

    // Runs the probe with the extra arguments and its output on a pipe, reads to end of file, then
    // waits for the process and leaves its end codes in result.
    std::string Probe(const std::vector<const char*>& extra = {})
    {
        std::string probe = dir / "probe";
        std::vector<const char*> argv = { probe.c_str() };
        argv.insert(argv.end(), extra.begin(), extra.end());
        argv.push_back(nullptr);
        HFILE r, w;
        EXPECT_EQ(DosMakePipe(&r, &w, 0), NO_ERROR);
        PID pid = 0;
        EXPECT_EQ(DosExecPgmToPipe(argv[0], argv.data(), w, &pid), NO_ERROR);
        // The parent's write end is closed so the reads end when the child exits; while any write
        // end stays open, the pipe does not report end of file.
        DosClose(w);
        std::string out;
        char buf[512];
        USHORT n;
        while (DosRead(r, buf, sizeof buf, &n) == NO_ERROR && n > 0)
            out.append(buf, n);
        DosClose(r);
        PID ended;
        EXPECT_EQ(DosCwait(DCWA_PROCESS, DCWW_WAIT, &result, &ended, pid), NO_ERROR);
        return out;
    }

    TempDir dir;
    std::string programDir;
    RESULTCODES result{};
};

TEST_F(StartHook, SetsComspecAndAppendsTheArchiverDirectory)
{
    Provide("cmd");
    Provide("pkzip2");
    Provide("pkunzip2");
    // COMSPEC is unset and PATH lacks the program directory, so the hook has to add both.
    ScopedEnv comspec("COMSPEC", std::nullopt);
    ScopedEnv path("PATH", "/usr/bin:/bin");
    EXPECT_EQ(Probe({ "my.zip", "second" }),
              "COMSPEC=" + programDir + "/cmd\nPATH=/usr/bin:/bin:" + programDir + "\n"
              "PROGRAM=" + programDir + "/probe\nARGS=my.zip second\ndestructor ran\n");
}

TEST_F(StartHook, KeepsWhatIsSetAndAddsNothingThatIsNotThere)
{
    Provide("cmd");
    Provide("pkzip2");
    Provide("pkunzip2");
    {
        ScopedEnv comspec("COMSPEC", "/opt/other/cmd");
        // PATH already ends with the program directory, so it is not appended again.
        ScopedEnv path("PATH", "/bin:" + programDir);
        std::string out = Probe();
        EXPECT_EQ(out.substr(0, out.find("PROGRAM")), "COMSPEC=/opt/other/cmd\nPATH=/bin:" + programDir + "\n");
    }
    // With cmd and one of the three programs removed, neither variable is set or changed.
    std::filesystem::remove(dir / "cmd");
    std::filesystem::remove(dir / "pkunzip2");
    ScopedEnv comspec("COMSPEC", std::nullopt);
    ScopedEnv path("PATH", "/bin");
    std::string out = Probe();
    EXPECT_EQ(out.substr(0, out.find("PROGRAM")), "COMSPEC=(unset)\nPATH=/bin\n")
        << "no cmd to name, and pkzip2 alone is not the archivers";
}

TEST_F(StartHook, DosExitEndsAtOnceWithoutDestructorsWhileThreadsRun)
{
    // On the exit path the probe prints only "exiting": no destructor output follows, and the end
    // codes are TC_EXIT with result 3.
    EXPECT_EQ(Probe({ "exit" }), "exiting\n");
    EXPECT_EQ(result.codeTerminate, TC_EXIT);
    EXPECT_EQ(result.codeResult, 3);
}

// ---------------------------------------------------------------------------------------------
TEST(DosModules, LoadFindAndFree)
{
    CHAR failName[128] = "";
    HMODULE hmod = NULLHANDLE;
    // failName receives a reason on failure and is shown with the assertion.
    ASSERT_EQ(DosLoadModule(failName, sizeof failName, DOS_TEST_MODULE, &hmod), NO_ERROR) << failName;
    PFN entry = nullptr;
    // Names must match case exactly: the upper-case name is found and the lower-case one is not.
    ASSERT_EQ(DosGetProcAddr(hmod, "FILEOPENDLG", &entry), NO_ERROR);
    // The entry is called as int(int); an argument of 1 gives 43.
    EXPECT_EQ(reinterpret_cast<int (*)(int)>(entry)(1), 43);
    EXPECT_EQ(DosGetProcAddr(hmod, "fileopendlg", &entry), ERROR_PROC_NOT_FOUND);
    ASSERT_EQ(DosFreeModule(hmod), NO_ERROR);
    // After DosFreeModule both a lookup and a second free refuse the handle.
    EXPECT_EQ(DosGetProcAddr(hmod, "FILEOPENDLG", &entry), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosFreeModule(hmod), ERROR_INVALID_HANDLE);
}

TEST(DosModules, FailuresSayWhy)
{
    TempDir dir;
    WriteFile(dir / "veska.so", "not a library");
    CHAR failName[128] = "";
    HMODULE hmod = NULLHANDLE;
    // A missing file gives ERROR_FILE_NOT_FOUND with a reason; an existing file that is not a
    // library gives ERROR_BAD_EXE_FORMAT with its name in the reason.
    EXPECT_EQ(DosLoadModule(failName, sizeof failName, (dir / "none.so").c_str(), &hmod), ERROR_FILE_NOT_FOUND);
    EXPECT_NE(std::string(failName), "");
    EXPECT_EQ(DosLoadModule(failName, sizeof failName, (dir / "veska.so").c_str(), &hmod), ERROR_BAD_EXE_FORMAT);
    EXPECT_NE(std::string(failName).find("veska.so"), std::string::npos) << failName;
    // Four bytes hold at most 3 characters plus the terminator.
    CHAR tiny[4];
    EXPECT_NE(DosLoadModule(tiny, sizeof tiny, (dir / "none.so").c_str(), &hmod), NO_ERROR);
    EXPECT_EQ(std::strlen(tiny), 3u) << "the reason is cut to the area given";
}

// ---------------------------------------------------------------------------------------------
TEST(DosSwitches, HardErrorsBeepAndArguments)
{
    EXPECT_EQ(DosError(HARDERROR_DISABLE), NO_ERROR);
    // 7 is not an accepted value, and 20 Hz is outside the frequencies accepted, while 750 Hz is
    // inside.
    EXPECT_EQ(DosError(7), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosBeep(750, 200), NO_ERROR);
    EXPECT_EQ(DosBeep(20, 200), ERROR_INVALID_FREQUENCY);
}

}  // namespace
