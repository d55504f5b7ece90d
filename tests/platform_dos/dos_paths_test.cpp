// Paths and files on real files: name validity, full names, path search, application type, find, directories.
#include "pmdos.h"
#include "test_dirs.h"

#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

namespace {

// Exercises the path and file calls on real files in temporary directories: name checks and full
// names from DosQPathInfo, searches of a colon-separated list by DosSearchPath, runnability from
// DosQAppType, single-entry lookups by DosFindFirst, and the current directory and drive queries.
// Many checks are tables run in a loop, with the name or path attached to each failure. ScopedCwd
// and ScopedEnv restore the directory and environment when their scope ends, and Cwd reads the
// process's current directory to build expected values.
std::string Cwd() { return std::filesystem::current_path().string(); }

// ---------------------------------------------------------------------------------------------
struct NameCase { std::string name; APIRET rc; };

TEST(DosQPathInfo, NameIsValidFollowsLengthLimitsAndLetsWildcardsPass)
{
    // 255 is the longest single component accepted; 256 is one too many, whether alone or inside a
    // path.
    const std::string c255(255, 'x'), c256(256, 'x');
    std::string longest = "/";
    // Builds a name of PATH_MAX - 1 bytes from 200-byte directories and pads the rest with q. With
    // PATH_MAX 4096, for example, 20 components of 201 bytes after the leading slash reach 4021
    // bytes, and 74 q's make 4095.
    while (longest.size() + 201 < PATH_MAX - 1)
        longest += std::string(200, 'p') + "/";
    longest += std::string(PATH_MAX - 1 - longest.size(), 'q');
    // One byte short of PATH_MAX leaves room for the terminator; one more q is refused.
    ASSERT_EQ(longest.size(), size_t(PATH_MAX - 1));
    const NameCase cases[] = {
        { "", ERROR_INVALID_NAME },
        { "a.zip", NO_ERROR },
        { "*.zip", NO_ERROR },
        { "dir/a?c.txt", NO_ERROR },
        { "/", NO_ERROR },
        { c255, NO_ERROR },
        { c256, ERROR_FILENAME_EXCED_RANGE },
        { "/tmp/" + c255 + "/b", NO_ERROR },
        { "/tmp/" + c256 + "/b", ERROR_FILENAME_EXCED_RANGE },
        { longest, NO_ERROR },
        { longest + "q", ERROR_FILENAME_EXCED_RANGE },
    };
    for (const NameCase& c : cases) {
        // Only the return code is checked; the area just has to be large enough for the call.
        BYTE area[22];
        EXPECT_EQ(DosQPathInfo(c.name.c_str(), FIL_NAMEISVALID, area, sizeof area, 0), c.rc)
            << "name of " << c.name.size() << " bytes: " << c.name.substr(0, 40);
    }
}

struct FullNameCase { std::string name; std::string expected; };   // "@" stands for the cwd

TEST(DosQPathInfo, FullNameIsAbsoluteAndLexicallyNormalisedWithoutTheFileExisting)
{
    TempDir dir;
    MakeDir(dir / "sub");
    ScopedCwd cwd(dir / "sub");
    const std::string here = Cwd();
    // The parent of sub, that is, the temporary directory itself.
    const std::string parent = here.substr(0, here.rfind('/'));
    // Normalisation is lexical, so missing files are fine: from sub, "x/../../b/./c.zip" drops x,
    // climbs to the parent and gives parent/b/c.zip. .. at the root stays at /, repeated and
    // trailing slashes are dropped, and wildcards and spaces pass unchanged.
    const FullNameCase cases[] = {
        { "a.zip", here + "/a.zip" },
        { "./a.zip", here + "/a.zip" },
        { "../a.zip", parent + "/a.zip" },
        { "x/../../b/./c.zip", parent + "/b/c.zip" },
        { "nope/none.zip", here + "/nope/none.zip" },
        { ".", here },
        { "/x/./y//z/", "/x/y/z" },
        { "/a/b/../../c", "/c" },
        { "/..", "/" },
        { "/../../..", "/" },
        { "/my tmp/*.zip", "/my tmp/*.zip" },
    };
    for (const FullNameCase& c : cases) {
        BYTE buf[PATH_MAX];
        ASSERT_EQ(DosQPathInfo(c.name.c_str(), FIL_QUERYFULLNAME, buf, sizeof buf, 0), NO_ERROR) << c.name;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buf)), c.expected) << c.name;
    }
}

TEST(DosQPathInfo, FullNameRefusesInvalidNamesAndShortBuffers)
{
    BYTE buf[8];
    // Filling with 'u' lets an untouched first byte show that a refused call wrote nothing.
    std::memset(buf, 'u', sizeof buf);
    EXPECT_EQ(DosQPathInfo("", FIL_QUERYFULLNAME, buf, sizeof buf, 0), ERROR_INVALID_NAME);
    EXPECT_EQ(DosQPathInfo(std::string(300, 'n').c_str(), FIL_QUERYFULLNAME, buf, sizeof buf, 0),
              ERROR_FILENAME_EXCED_RANGE);
    // "/abcdefg" needs 9 bytes with its terminator, one more than the 8 given; "/abcdef" needs
    // exactly 8 and fits.
    EXPECT_EQ(DosQPathInfo("/abcdefg", FIL_QUERYFULLNAME, buf, sizeof buf, 0), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(buf[0], 'u') << "a refused result leaves the buffer alone";
    EXPECT_EQ(DosQPathInfo("/abcdef", FIL_QUERYFULLNAME, buf, sizeof buf, 0), NO_ERROR);
    EXPECT_STREQ(reinterpret_cast<char*>(buf), "/abcdef");
    // Level 1 is refused as a level.
    EXPECT_EQ(DosQPathInfo("/a", 1, buf, sizeof buf, 0), ERROR_INVALID_LEVEL);
}

// ---------------------------------------------------------------------------------------------
class DosSearchPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // tool exists in b, cwd and cwd/rel but not in a, and onlyhere exists only in cwd.
        MakeDir(dir / "a");
        MakeDir(dir / "b");
        MakeDir(dir / "cwd/rel");
        WriteFile(dir / "b/tool", "#!/bin/sh\n", 0755);
        WriteFile(dir / "cwd/tool", "#!/bin/sh\n", 0755);
        WriteFile(dir / "cwd/rel/tool", "#!/bin/sh\n", 0755);
        WriteFile(dir / "cwd/onlyhere", "#!/bin/sh\n", 0755);
    }

    // The search result, or the return code as text.
    std::string Search(const std::string& path, const char* name, USHORT control = 3)
    {
        // Sets VSKTESTPATH for this one search.
        ScopedEnv env("VSKTESTPATH", path);
        BYTE buf[PATH_MAX];
        APIRET rc = DosSearchPath(control, "VSKTESTPATH", name, buf, sizeof buf);
        return rc == NO_ERROR ? std::string(reinterpret_cast<char*>(buf)) : "rc " + std::to_string(rc);
    }

    TempDir dir;
};

TEST_F(DosSearchPathTest, EachPathDirectoryInTurnButNeverTheCurrentDirectory)
{
    ScopedCwd cwd(dir / "cwd");
    const std::string a = dir / "a", b = dir / "b";
    const std::string notFound = "rc " + std::to_string(ERROR_FILE_NOT_FOUND);
    // A trailing slash on b still finds b/tool. a alone does not, even though the current
    // directory has tool, and rel is not looked up from the current directory, so only b finds
    // tool there.
    struct { std::string path; const char* name; std::string expected; } cases[] = {
        { a + ":" + b, "tool", b + "/tool" },
        { b + "/:" + a, "tool", b + "/tool" },
        { a, "tool", notFound },               // only the current directory has it
        { "", "onlyhere", notFound },
        { ":" + a + "::", "onlyhere", notFound },  // empty entries do not mean "here"
        { ".:" + a, "onlyhere", notFound },
        { "rel:" + a, "tool", notFound },        // nor do relative ones
        { "rel:" + b, "tool", b + "/tool" },
        { a + ":" + b, "missing", notFound },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Search(c.path, c.name), c.expected) << "PATH=" << c.path << " name " << c.name;
}

TEST_F(DosSearchPathTest, DirectoriesAreSkippedAndNamesWithSlashTakenAsTheyStand)
{
    // A directory named tool in a comes first in the list but is skipped, so b/tool is found.
    MakeDir(dir / "a/tool");
    const std::string both = (dir / "a") + ":" + (dir / "b");
    EXPECT_EQ(Search(both, "tool"), dir / "b/tool");
    // A name with a slash is checked as given: an existing file path comes back unchanged, and a
    // directory path fails.
    EXPECT_EQ(Search(both, (dir / "cwd/tool").c_str()), dir / "cwd/tool");
    EXPECT_EQ(Search(both, (dir / "a/tool").c_str()), "rc " + std::to_string(ERROR_FILE_NOT_FOUND));
}

TEST_F(DosSearchPathTest, PathGivenDirectlyUnsetVariableAndShortBuffer)
{
    BYTE buf[PATH_MAX];
    std::string list = (dir / "a") + ":" + (dir / "b");
    // Here the list itself is passed in place of a variable name; a lacks tool, so b/tool is
    // found.
    ASSERT_EQ(DosSearchPath(DSP_IMPLIEDCUR, list.c_str(), "tool", buf, sizeof buf), NO_ERROR);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf)), dir / "b/tool");
    ScopedEnv unset("VSKTESTPATH", std::nullopt);
    // An unset variable searches nothing and answers not found.
    EXPECT_EQ(DosSearchPath(3, "VSKTESTPATH", "tool", buf, sizeof buf), ERROR_FILE_NOT_FOUND);
    ScopedEnv set("VSKTESTPATH", list);
    // The buffer is exactly the length of the result without its terminator, one byte short.
    USHORT justTooSmall = static_cast<USHORT>((dir / "b/tool").size());
    EXPECT_EQ(DosSearchPath(3, "VSKTESTPATH", "tool", buf, justTooSmall), ERROR_BUFFER_OVERFLOW);
}

// ---------------------------------------------------------------------------------------------
std::string OwnElfHeader()
{
    // The first 64 bytes of the running test binary, an ELF header valid for this machine.
    std::string self = ReadFile("/proc/self/exe");
    return self.substr(0, 64);
}

TEST(DosQAppType, RunnableMeansExecutableAndElfForThisMachineOrScript)
{
    TempDir dir;
    std::string elf = OwnElfHeader();
    std::string otherMachine = elf;
    // Byte 18 is the low byte of the ELF machine field; XOR with 0x55 always changes it.
    otherMachine[18] = static_cast<char>(otherMachine[18] ^ 0x55);
    std::string otherClass = elf;
    // Byte 4 is the ELF class, and swapping 1 and 2 switches between 32-bit and 64-bit.
    otherClass[4] = otherClass[4] == 2 ? 1 : 2;
    std::string relocatable = elf;
    relocatable[16] = 1;   // ET_REL, little-endian machines
    relocatable[17] = 0;
    // Runnable means executable and either an ELF header matching this machine, class and type, or
    // a script starting with #!; every other case answers FAPPTYP_DOS.
    struct { const char* name; std::string bytes; unsigned mode; USHORT type; } cases[] = {
        { "elf", elf, 0755, FAPPTYP_WINDOWCOMPAT },
        { "script", "#!/bin/sh\necho hi\n", 0755, FAPPTYP_WINDOWCOMPAT },
        { "script-not-x", "#!/bin/sh\necho hi\n", 0644, FAPPTYP_DOS },
        { "elf-not-x", elf, 0644, FAPPTYP_DOS },
        { "dos.exe", "MZ\x90\0\3\0\0\0\4\0\0\0\xff\xff\0\0\xb8\0\0\0", 0755, FAPPTYP_DOS },
        { "other-machine", otherMachine, 0755, FAPPTYP_DOS },
        { "other-class", otherClass, 0755, FAPPTYP_DOS },
        { "relocatable", relocatable, 0755, FAPPTYP_DOS },
        { "empty", "", 0755, FAPPTYP_DOS },
        { "text", "pkzip2 -v a.zip\n", 0755, FAPPTYP_DOS },
    };
    for (const auto& c : cases) {
        WriteFile(dir / c.name, c.bytes, c.mode);
        // Starts from a value the call has to overwrite.
        USHORT type = 0xBEEF;
        ASSERT_EQ(DosQAppType((dir / c.name).c_str(), &type), NO_ERROR) << c.name;
        // Checking the DOS bit alone first shows whether a failure concerns runnability or only
        // the other bits.
        EXPECT_EQ(type & FAPPTYP_DOS, c.type & FAPPTYP_DOS) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
    }
}

TEST(DosQAppType, MissingFilesAndDirectoriesFail)
{
    TempDir dir;
    USHORT type = 0;
    EXPECT_EQ(DosQAppType((dir / "none").c_str(), &type), ERROR_FILE_NOT_FOUND);
    // A directory is refused, with whatever error code the call picks.
    EXPECT_NE(DosQAppType(dir.Path().c_str(), &type), NO_ERROR);
    EXPECT_EQ(DosQAppType("/bin/sh", &type), NO_ERROR);
    EXPECT_EQ(type, FAPPTYP_WINDOWCOMPAT);
}

// ---------------------------------------------------------------------------------------------
APIRET Find(const std::string& name, USHORT attr, FILEFINDBUF& buf, USHORT& count)
{
    HDIR hdir = HDIR_SYSTEM;
    // Set to 1 before each call because the call writes back how many entries it found.
    count = 1;
    return DosFindFirst(name.c_str(), &hdir, attr, &buf, sizeof buf, &count, 0);
}

TEST(DosFindFirst, FindsFilesAndDirectoriesOnlyWhenAsked)
{
    TempDir dir;
    WriteFile(dir / "a.zip", "12345");
    MakeDir(dir / "sub.zip");
    FILEFINDBUF buf;
    USHORT count;
    // FILE_DIRECTORY lets directories match as well, and a plain file is still found.
    ASSERT_EQ(Find(dir / "a.zip", FILE_DIRECTORY, buf, count), NO_ERROR);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(buf.attrFile & FILE_DIRECTORY, 0);
    EXPECT_EQ(buf.cbFile, 5u);
    EXPECT_STREQ(buf.achName, "a.zip");
    EXPECT_EQ(buf.cchName, 5);

    ASSERT_EQ(Find(dir / "sub.zip", FILE_DIRECTORY, buf, count), NO_ERROR);
    EXPECT_NE(buf.attrFile & FILE_DIRECTORY, 0);
    EXPECT_STREQ(buf.achName, "sub.zip");
    // Without FILE_DIRECTORY the directory does not match.
    EXPECT_EQ(Find(dir / "sub.zip", FILE_NORMAL, buf, count), ERROR_NO_MORE_FILES);
    EXPECT_EQ(Find(dir / "none.zip", FILE_DIRECTORY, buf, count), ERROR_NO_MORE_FILES);
    EXPECT_EQ(count, 0);
    // A path through a file is reported as a missing path, not as a missing entry.
    EXPECT_EQ(Find(dir / "a.zip/x", FILE_DIRECTORY, buf, count), ERROR_PATH_NOT_FOUND);
}

TEST(DosFindFirst, LastWriteDateAndTimeInDocumentedBitLayout)
{
    TempDir dir;
    WriteFile(dir / "dated", "x");
    // tm_mon 5 is the sixth month, and tm_isdst -1 lets mktime decide daylight saving, so the
    // stored time reads back as the same local time.
    struct tm when = {};
    when.tm_year = 2021 - 1900;
    when.tm_mon = 5;
    when.tm_mday = 15;
    when.tm_hour = 12;
    when.tm_min = 34;
    when.tm_sec = 56;
    when.tm_isdst = -1;
    struct utimbuf times = { mktime(&when), mktime(&when) };
    ASSERT_EQ(utime((dir / "dated").c_str(), &times), 0);
    FILEFINDBUF buf;
    USHORT count;
    ASSERT_EQ(Find(dir / "dated", 0, buf, count), NO_ERROR);
    // Day in bits 0-4, 1-based month in bits 5-8 and years since 1980 from bit 9: 15, 6 and 41.
    EXPECT_EQ(buf.fdateLastWrite.date, 15 | 6 << 5 | (2021 - 1980) << 9);
    // Seconds are stored halved in bits 0-4 (56 gives 28), minutes in bits 5-10 and hours from bit
    // 11.
    EXPECT_EQ(buf.ftimeLastWrite.time, 28 | 34 << 5 | 12 << 11);
}

// ---------------------------------------------------------------------------------------------
TEST(DosDirectories, ChangeAndQueryTheCurrentDirectory)
{
    TempDir dir;
    // The space in the name checks that it is kept in the queried path.
    MakeDir(dir / "my dir");
    WriteFile(dir / "file", "");
    // Restores the starting directory when the test ends.
    ScopedCwd restore(dir.Path());
    ASSERT_EQ(DosChDir((dir / "my dir").c_str(), 0), NO_ERROR);
    const std::string expected = Cwd();
    EXPECT_EQ(expected.substr(expected.size() - 7), "/my dir");

    BYTE buf[PATH_MAX];
    USHORT cb = sizeof buf;
    ASSERT_EQ(DosQCurDir(0, buf, &cb), NO_ERROR);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf)), expected);
    cb = 4;
    // A 4-byte buffer is too small, and cb comes back as the size needed: the path plus its
    // terminator.
    EXPECT_EQ(DosQCurDir(0, buf, &cb), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(cb, expected.size() + 1);
    // Drive 0 is answered; drive 1 is refused.
    EXPECT_EQ(DosQCurDir(1, buf, &cb), ERROR_INVALID_DRIVE);

    EXPECT_EQ(DosChDir((dir / "missing").c_str(), 0), ERROR_PATH_NOT_FOUND);
    // A file is not a directory one can change to.
    EXPECT_EQ(DosChDir((dir / "file").c_str(), 0), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(Cwd(), expected) << "a failed change leaves the directory";
}

TEST(DosDirectories, OneDriveAndTheMaximumPathLength)
{
    USHORT drive = 0;
    ULONG map = 0;
    ASSERT_EQ(DosQCurDisk(&drive, &map), NO_ERROR);
    // A single drive exists, PM_ONLY_DRIVE, and the map has only its bit set, bit PM_ONLY_DRIVE -
    // 1.
    EXPECT_EQ(drive, PM_ONLY_DRIVE);
    EXPECT_EQ(map, 1u << (PM_ONLY_DRIVE - 1));
    EXPECT_EQ(DosSelectDisk(PM_ONLY_DRIVE), NO_ERROR);
    EXPECT_EQ(DosSelectDisk(1), ERROR_INVALID_DRIVE);

    USHORT maxPath = 0;
    ASSERT_EQ(DosQSysInfo(Q_MAX_PATH_LENGTH, reinterpret_cast<PBYTE>(&maxPath), sizeof maxPath), NO_ERROR);
    // The reported maximum equals PATH_MAX, and a 1-byte area for the 2-byte answer is refused.
    EXPECT_EQ(maxPath, PATH_MAX);
    EXPECT_EQ(DosQSysInfo(Q_MAX_PATH_LENGTH, reinterpret_cast<PBYTE>(&maxPath), 1), ERROR_BUFFER_OVERFLOW);
}

}  // namespace
