// The settings in the profile: first run, stored settings, saving, restoring the defaults,
// the archiver names, and the bytes as they lie in the profile file.
#include "diag.h"
#include "engine_env.h"
#include "globals.h"
#include "ids.h"
#include "main_window.h"
#include "options.h"
#include "pmprf.h"
#include "pmwin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

std::string Stored(const char* key, bool* found = nullptr)
{
    // Asks for the size first, then reads exactly that many bytes, so the result matches the
    // stored value byte for byte, including any trailing zero. An absent key yields an empty
    // string; callers tell it from an empty value through found.
    ULONG size = 0;
    bool exists = PrfQueryProfileSize(HINI_USERPROFILE, ProfileApp, key, &size);
    if (found != nullptr)
        *found = exists;
    if (!exists)
        return "";
    std::string bytes(size, '\0');
    PrfQueryProfileData(HINI_USERPROFILE, ProfileApp, key, bytes.data(), &size);
    return bytes;
}

bool IsStored(const char* key)
{
    bool found = false;
    Stored(key, &found);
    return found;
}

void Store(const char* key, const std::string& bytes)
{
    // On failure the ASSERT ends only this helper, not the test.
    ASSERT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, ProfileApp, key, bytes.data(), bytes.size()));
}

// The two bytes of a USHORT in memory order; with the little-endian layout the record tests pin
// down, Word(3) is the bytes 03 00.
std::string Word(USHORT value) { return std::string(reinterpret_cast<const char*>(&value), 2); }

std::string RecordBytes(const OptionsRecord& record)
{
    // The raw bytes of the record, 50 of them per the layout tests, so one comparison covers every
    // field.
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// The value of a key as the profile file spells it, with its \xNN and \\ escapes undone.
std::string BytesOnDisk(const std::string& scratch, const std::string& key)
{
    std::istringstream file(ReadFile(scratch + "/config/VESKA/OS2.ini"));
    std::string line;
    while (std::getline(file, line)) {
        // rfind starting at position 0 matches only at the start of the line, which makes this a
        // prefix test.
        if (line.rfind(key + "=", 0) != 0)
            continue;
        std::string escaped = line.substr(key.size() + 1), bytes;
        for (std::size_t i = 0; i < escaped.size(); ++i) {
            // i += 3 plus the loop step skips all four characters of an escape, so \x03\x00 yields
            // the bytes 3 and 0. A backslash before anything else yields that next character.
            if (escaped[i] == '\\' && escaped[i + 1] == 'x') {
                bytes += static_cast<char>(std::stoi(escaped.substr(i + 2, 2), nullptr, 16));
                i += 3;
            } else if (escaped[i] == '\\') {
                bytes += escaped[++i];
            } else {
                bytes += escaped[i];
            }
        }
        return bytes;
    }
    return "<missing>";
}

// Each test starts with empty text globals and a fresh main window, because saving and restoring
// read the frame's placement and move menu check marks.
class Profile : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ExtractTo[0] = PkzipProgram[0] = PkunzipProgram[0] = ZipFileName[0] = '\0';
        CreateMainWindow();
    }
    void TearDown() override
    {
        // The log is closed before the window goes, and the base class tears down last.
        CloseLog();
        DestroyMainWindow();
        EngineTest::TearDown();
    }
    std::string LogPath() const { return Scratch() + "/state/veska/veska.log"; }
};

TEST_F(Profile, EmptyProfileIsAFirstRunWithTheDefaults)
{
    // A non-default value is set first, so the test shows that the load overwrote it.
    Options.SortCommand = 13;
    EXPECT_FALSE(LoadStoredOptions());
    EXPECT_EQ(RecordBytes(Options), RecordBytes(DistributionDefaults));
}

// A stored version of 2 instead of 3 makes the whole profile count as absent: the record is not
// loaded and the stored compressor path is not taken.
TEST_F(Profile, AnotherVersionCountsAsNoProfile)
{
    Store(KeyVersion, Word(2));
    Store(KeyOptions, std::string(50, '\x07'));
    PrfWriteProfileString(HINI_USERPROFILE, ProfileApp, KeyPkzip, "/opt/pkzip2");
    EXPECT_FALSE(LoadStoredOptions());
    EXPECT_EQ(RecordBytes(Options), RecordBytes(DistributionDefaults));
    EXPECT_STREQ(PkzipProgram, "");
}

// Saving writes the version word 3, the record, ExtractTo with its terminating zero (one zero byte
// when empty), 4-byte Cx and Cy, and an 18-byte SwpFrame, the size of the placement inside the
// record.
TEST_F(Profile, SaveOptionsStoresVersionRecordExtractToAndPlacement)
{
    Options = DistributionDefaults;
    SaveOptions();
    EXPECT_EQ(Stored(KeyVersion), Word(3));
    EXPECT_EQ(Stored(KeyOptions), RecordBytes(DistributionDefaults));
    EXPECT_EQ(Stored(KeyExtractTo), std::string(1, '\0'));
    EXPECT_EQ(Stored(KeyCx).size(), 4u);
    EXPECT_EQ(Stored(KeyCy).size(), 4u);
    EXPECT_EQ(Stored(KeySwpFrame).size(), 18u);
    // The file holds the same bytes.
    EXPECT_EQ(BytesOnDisk(Scratch(), "Version"), Word(3));
    EXPECT_EQ(BytesOnDisk(Scratch(), "Options"), RecordBytes(DistributionDefaults));
    EXPECT_EQ(BytesOnDisk(Scratch(), "ExtractTo"), std::string(1, '\0'));
}

TEST_F(Profile, StoredSettingsComeBack)
{
    Options = DistributionDefaults;
    Options.SortCommand = IDM_SORT_SIZE;
    Options.LogCommands = 1;
    Options.ViewPlacementSaved = 1;
    Options.ViewPlacement.cx = 640;
    std::strcpy(ExtractTo, "/home/user/my files");
    SaveOptions();
    PkzipProgram[0] = '\0';
    std::strcpy(PkzipProgram, "pkzip2");
    // An empty extractor name is stored as a single zero byte and comes back empty.
    std::strcpy(PkunzipProgram, "");
    SaveProgramLocations();
    OptionsRecord saved = Options;
    Options = DistributionDefaults;
    ExtractTo[0] = PkzipProgram[0] = '\0';
    ASSERT_TRUE(LoadStoredOptions());
    EXPECT_EQ(RecordBytes(Options), RecordBytes(saved));
    EXPECT_STREQ(ExtractTo, "/home/user/my files");
    EXPECT_STREQ(PkzipProgram, "pkzip2");
    EXPECT_STREQ(PkunzipProgram, "");
    EXPECT_EQ(Stored(KeyPkunzip), std::string(1, '\0'));
}

// A 30-byte record replaces bytes 0 to 29 and leaves the rest at the defaults, so UsePathnames at
// 16 takes the stored 0 while ViewPlacementSaved at 30 keeps its default. The word at 20 returns
// to 1 whatever is stored, here 9, and saving writes that 1.
TEST_F(Profile, AShortRecordReplacesOnlyItsOwnBytesAndTheReservedWordIsRestored)
{
    Store(KeyVersion, Word(3));
    std::string shortRecord(30, '\0');
    shortRecord[0] = static_cast<char>(IDM_SORT_NAME);
    shortRecord[20] = 9;   // the reserved word
    shortRecord[22] = 1;   // LogCommands
    Store(KeyOptions, shortRecord);
    ASSERT_TRUE(LoadStoredOptions());
    EXPECT_EQ(Options.SortCommand, IDM_SORT_NAME);
    EXPECT_EQ(Options.UsePathnames, 0);
    EXPECT_EQ(Options.LogCommands, 1);
    EXPECT_EQ(Options.Reserved, 1);
    EXPECT_EQ(Options.ViewPlacementSaved, 0);
    SaveOptions();
    EXPECT_EQ(Stored(KeyOptions)[20], 1);
}

// A 60-byte record, longer than the 50-byte one, is ignored whole rather than cut, and the
// over-long ExtractTo leaves the text empty.
TEST_F(Profile, OverlongValuesLeaveDefaultsAndEmptyTexts)
{
    Store(KeyVersion, Word(3));
    Store(KeyOptions, std::string(60, '\x05'));
    Store(KeyExtractTo, std::string(400, 'x') + '\0');
    ASSERT_TRUE(LoadStoredOptions());
    EXPECT_EQ(RecordBytes(Options), RecordBytes(DistributionDefaults));
    EXPECT_STREQ(ExtractTo, "");
}

TEST_F(Profile, ATextWithoutItsZeroIsNotTakenAsATruncatedPath)
{
    Store(KeyVersion, Word(3));
    // Exactly PathBufferSize bytes with no terminating zero are refused, so ExtractTo stays empty
    // instead of holding a truncated path.
    Store(KeyExtractTo, std::string(PathBufferSize, 'y'));
    ASSERT_TRUE(LoadStoredOptions());
    EXPECT_STREQ(ExtractTo, "");
}

TEST_F(Profile, RestoreDefaultsMovesTheCheckClosesTheLogAndDeletesKeys)
{
    Options = DistributionDefaults;
    Options.SortCommand = IDM_SORT_SIZE;
    Options.LogCommands = 1;
    std::strcpy(ExtractTo, "/x");
    SaveOptions();
    std::strcpy(PkzipProgram, "pkzip2");
    std::strcpy(PkunzipProgram, "pkunzip2");
    SaveProgramLocations();
    OpenLog();
    // The check is set by hand so the test can see the restore clear it.
    WinSendMsg(WinWindowFromID(FrameWindow, FID_MENU), MM_SETITEMATTR,
               MPFROM2SHORT(IDM_SORT_SIZE, TRUE), MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED));

    // The restore resets the record and rewrites it with the version. It moves the sort check to
    // original order, clears ExtractTo and deletes its key, deletes Cx and SwpFrame but keeps Cy,
    // leaves the archiver locations stored and closes the log.
    RestoreDefaultOptions();

    EXPECT_FALSE(MenuItemChecked(IDM_SORT_SIZE));
    EXPECT_TRUE(MenuItemChecked(IDM_SORT_ORIGINAL));
    EXPECT_EQ(RecordBytes(Options), RecordBytes(DistributionDefaults));
    EXPECT_STREQ(ExtractTo, "");
    EXPECT_STREQ(PkzipProgram, "pkzip2");
    EXPECT_EQ(Stored(KeyVersion), Word(3));
    EXPECT_EQ(Stored(KeyOptions), RecordBytes(DistributionDefaults));
    EXPECT_FALSE(IsStored(KeyExtractTo));
    EXPECT_FALSE(IsStored(KeyCx));
    EXPECT_FALSE(IsStored(KeySwpFrame));
    EXPECT_TRUE(IsStored(KeyCy));
    EXPECT_EQ(Stored(KeyPkzip), std::string("pkzip2") + '\0');
    EXPECT_EQ(Stored(KeyPkunzip), std::string("pkunzip2") + '\0');
    std::string logBefore = ReadFile(LogPath());
    EXPECT_NE(logBefore.find("*\n"), std::string::npos);
    Trace("after the restore");
    // A Trace after the restore must leave the file unchanged.
    EXPECT_EQ(ReadFile(LogPath()), logBefore) << "the log is closed";
}

TEST_F(Profile, SavingWhileMinimizedKeepsTheStoredPlacement)
{
    Options = DistributionDefaults;
    SaveOptions();
    // The test is skipped when the window system cannot minimize. A planted SwpFrame of eighteen
    // 0x01 bytes must survive a save made while minimized, and the record is still written.
    WinSetWindowPos(FrameWindow, HWND_TOP, 0, 0, 0, 0, SWP_MINIMIZE);
    SWP now = {};
    WinQueryWindowPos(FrameWindow, &now);
    if (!(now.fs & SWP_MINIMIZE))
        GTEST_SKIP() << "the window system here cannot minimize";
    Store(KeySwpFrame, std::string(18, '\x01'));
    SaveOptions();
    EXPECT_EQ(Stored(KeySwpFrame), std::string(18, '\x01'));
    EXPECT_EQ(Stored(KeyOptions), RecordBytes(DistributionDefaults));
}

}  // namespace
