// The profile on real files: exact bytes, missing keys, deletion, the system fallback, damaged files, locking.
#include "pm_lasterror.h"
#include "prf_fixture.h"

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every byte value from 0 through 255 in order, so one value holds control bytes, the zero byte
// and bytes above 127 that are not valid UTF-8 on their own.
std::string AllBytes()
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    return bytes;
}

// A 50-byte binary block, mostly zero bytes with a few set ones, so both embedded and trailing
// zeros must survive storage.
std::string DistributionDefaults()
{
    std::string options(50, '\0');
    const unsigned char start[] = { 0x0F, 0, 0x12, 0, 0x01, 0 };
    std::memcpy(options.data(), start, sizeof start);
    options[16] = options[18] = options[20] = 1;
    return options;
}

struct ByteCase { const char* app; const char* key; std::string value; };

TEST_F(ProfileTest, BytesWrittenAreReadBackExactly)
{
    using namespace std::string_literals;
    // The cases cover values made only of zeros, an empty value, text that already looks like the
    // file's escape syntax, line breaks and section or comment characters inside a value, blanks
    // at both ends, special characters in application and key names, and non-ASCII names and
    // values. The s suffix keeps the zero bytes, so "\x03\x00"s is two bytes long.
    const ByteCase cases[] = {
        { "VESKA", "Options", DistributionDefaults() },
        { "VESKA", "Version", "\x03\x00"s },
        { "VESKA", "ExtractTo", "\0"s },
        { "VESKA", "PKZIP", "/opt/my tools/pkzip2\0"s },
        { "VESKA", "SWPFrame", std::string(18, '\0') + "" },
        { "VESKA", "Empty", "" },
        { "VESKA", "AllBytes", AllBytes() },
        { "VESKA", "LooksEscaped", "\\x41\\\\n\\" },
        { "VESKA", "Lines", "a\r\nb\n[c]\n;d\n#e=f" },
        { "VESKA", "Blanks", "  both ends  " },
        { "PM_ASSOC_FILTER", "*.ZIP", "/usr/lib/veska/veska\0"s },
        { "Odd=App[]", "key=with;#[specials] ", "v" },
        { "VESKA", "ключ", "значение" },
    };
    // ASSERT stops at the first refused write, because every later read would then fail for that
    // reason alone.
    for (const ByteCase& c : cases)
        ASSERT_TRUE(Write(c.app, c.key, c.value)) << c.key << ": " << PmLastErrorText();
    for (const ByteCase& c : cases) {
        // No system file exists in this test, so the combined handle and the user handle must both
        // return the same bytes.
        EXPECT_EQ(Read(HINI_PROFILE, c.app, c.key), c.value) << c.key;
        EXPECT_EQ(Read(HINI_USERPROFILE, c.app, c.key), c.value) << c.key;
        ULONG size = 0;
        // The size query must report the stored length, which is zero for the empty value.
        EXPECT_TRUE(PrfQueryProfileSize(HINI_PROFILE, c.app, c.key, &size));
        EXPECT_EQ(size, c.value.size()) << c.key;
    }
    // The file is read straight after the writes, with no close or flush call, so each write must
    // already be on disk. The bytes 03 00 appear there escaped as \x03\x00 on a line of their own.
    std::string file = ReadFile(UserFile());
    EXPECT_NE(file.find("\nVersion=\\x03\\x00\n"), std::string::npos) << "on disk at once:\n" << file;
}

TEST_F(ProfileTest, ExactSizedAndLargerBuffersReadButShortOnesAreRefused)
{
    ASSERT_TRUE(Write("VESKA", "Options", DistributionDefaults()));
    // The buffer is filled with 'u' so that any byte written past the value shows up.
    std::vector<char> buf(60, 'u');
    ULONG cb = 50;
    // A buffer exactly as large as the 50-byte value is enough.
    ASSERT_TRUE(PrfQueryProfileData(HINI_PROFILE, "VESKA", "Options", buf.data(), &cb));
    EXPECT_EQ(cb, 50u);
    // Byte 50 lies just past the value and must still be 'u'.
    EXPECT_EQ(buf[50], 'u');
    cb = 60;
    ASSERT_TRUE(PrfQueryProfileData(HINI_PROFILE, "VESKA", "Options", buf.data(), &cb));
    // On success, cb becomes the stored length rather than the buffer size that was passed in.
    EXPECT_EQ(cb, 50u);

    // This value is 301 bytes, 300 'p' and a zero, which is larger than the 270-byte buffer.
    ASSERT_TRUE(Write("VESKA", "PKZIP", std::string(300, 'p') + '\0'));
    std::vector<char> path(270, 'u');
    cb = 270;
    EXPECT_FALSE(PrfQueryProfileData(HINI_PROFILE, "VESKA", "PKZIP", path.data(), &cb));
    EXPECT_EQ(PmLastErrorId(), ULONG(PMERR_INI_BUFFER_TOO_SMALL));
    // A refused read writes nothing, so a caller never gets a truncated string that lacks its
    // terminating zero.
    EXPECT_EQ(path, std::vector<char>(270, 'u')) << "never cut off without its zero";
}

TEST_F(ProfileTest, MissingKeysLeaveTheBufferAndSayWhy)
{
    ASSERT_TRUE(Write("VESKA", "cy", "1234"));
    // The buffer is preset so the test can see that a failed query leaves it untouched.
    char buf[8] = "keepme";
    ULONG cb = sizeof buf;
    EXPECT_FALSE(PrfQueryProfileData(HINI_PROFILE, "VESKA", "cx", buf, &cb));
    EXPECT_STREQ(buf, "keepme");
    EXPECT_EQ(PmLastErrorId(), ULONG(PMERR_INI_KEY_NOT_FOUND));
    // The error text must name the missing key.
    EXPECT_NE(std::string(PmLastErrorText()).find("cx"), std::string::npos) << PmLastErrorText();
    // An application that was never written fails in the same way as a missing key.
    EXPECT_FALSE(PrfQueryProfileData(HINI_PROFILE, "OTHER", "cy", buf, &cb));
    EXPECT_EQ(Read(HINI_PROFILE, "VESKA", "CY"), "(missing)") << "names are case-sensitive";
    EXPECT_TRUE(PrfQueryProfileData(HINI_PROFILE, "VESKA", "cy", buf, &cb));
    // A successful query clears the error text left by the failures before it.
    EXPECT_STREQ(PmLastErrorText(), "") << "a call that works leaves no error";
}

TEST_F(ProfileTest, NoDataDeletesTheKeyAndOnlyThatKey)
{
    // Each of the four keys stores its own name as its value.
    for (const char* key : { "ExtractTo", "cx", "cy", "SWPFrame" })
        ASSERT_TRUE(Write("VESKA", key, key));
    for (const char* key : { "ExtractTo", "cx", "SWPFrame" })
        EXPECT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "VESKA", key, nullptr, 0)) << key;
    EXPECT_EQ(Read(HINI_PROFILE, "VESKA", "cx"), "(missing)");
    EXPECT_EQ(Read(HINI_PROFILE, "VESKA", "SWPFrame"), "(missing)");
    EXPECT_EQ(Read(HINI_PROFILE, "VESKA", "cy"), "cy");
    // Deleting a key that is already absent still counts as success.
    EXPECT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "VESKA", "cx", nullptr, 0)) << "already gone";
    // Null data with a nonzero length is refused, and the key stays.
    EXPECT_FALSE(PrfWriteProfileData(HINI_USERPROFILE, "VESKA", "cy", nullptr, 4));
    EXPECT_EQ(Read(HINI_PROFILE, "VESKA", "cy"), "cy");
    ASSERT_TRUE(Write("OTHER", "k", "v"));
    // A null key together with null data removes every key of the application, while the OTHER
    // application is kept.
    EXPECT_TRUE(PrfWriteProfileData(HINI_USERPROFILE, "VESKA", nullptr, nullptr, 0)) << "the whole application";
    EXPECT_EQ(Read(HINI_PROFILE, "VESKA", "cy"), "(missing)");
    EXPECT_EQ(Read(HINI_PROFILE, "OTHER", "k"), "v");
}

TEST_F(ProfileTest, StringsKeepTheirTerminatingZeroAndNullDeletes)
{
    using namespace std::string_literals;
    // A string is stored with its terminating zero, so "pkzip2" is stored as seven bytes.
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "VESKA", "PKZIP", "pkzip2"));
    // An empty string is stored as a single zero byte, not treated as a deletion.
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "VESKA", "PKUNZIP", ""));
    EXPECT_EQ(Read(HINI_PROFILE, "VESKA", "PKZIP"), "pkzip2\0"s);
    EXPECT_EQ(Read(HINI_PROFILE, "VESKA", "PKUNZIP"), "\0"s) << "empty is written, not deleted";
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "VESKA", "PKZIP", nullptr));
    EXPECT_EQ(Read(HINI_PROFILE, "VESKA", "PKZIP"), "(missing)");
}

TEST_F(ProfileTest, SystemProfileServesReadsUntilTheUserHasTheKey)
{
    WriteFile(dir / "sys1/unrelated", "");
    // Only the second directory listed in XDG_CONFIG_DIRS holds the system profile, so the lookup
    // must go past the first.
    MakeDir(dir / "sys2/VESKA");
    // The system file uses the same text form as the user file: a bracketed section, one key per
    // line, and \xNN escapes for bytes.
    const std::string systemText = "[VESKA]\nVersion=\\x03\\x00\nPKZIP=/usr/bin/pkzip2\\x00\n";
    WriteFile(SystemFile(), systemText);
    using namespace std::string_literals;
    // With no user file, the combined handle falls back to the system value, while the user handle
    // alone reports the key missing.
    EXPECT_EQ(Read(HINI_PROFILE, "VESKA", "Version"), "\x03\x00"s);
    EXPECT_EQ(Read(HINI_USERPROFILE, "VESKA", "Version"), "(missing)");
    ASSERT_TRUE(Write("VESKA", "Version", "\x02\x00"s));
    // Once the user has the key, the user value wins in the combined view, while the system handle
    // still returns its own value.
    EXPECT_EQ(Read(HINI_PROFILE, "VESKA", "Version"), "\x02\x00"s);
    EXPECT_EQ(Read(HINI_SYSTEMPROFILE, "VESKA", "Version"), "\x03\x00"s);
    // Keys the user never wrote still come from the system file.
    EXPECT_EQ(Read(HINI_PROFILE, "VESKA", "PKZIP"), "/usr/bin/pkzip2\0"s);

    // The system handle is read-only, so the write is refused and the system file stays byte for
    // byte as it was.
    EXPECT_FALSE(PrfWriteProfileData(HINI_SYSTEMPROFILE, "VESKA", "Version", "x", 1));
    EXPECT_EQ(PmLastErrorId(), ULONG(PMERR_INI_READ_ONLY));
    EXPECT_EQ(ReadFile(SystemFile()), systemText);
    EXPECT_FALSE(Exists(UserFile() + ".XXXXXX"));
}

TEST_F(ProfileTest, DamagedFileKeepsWhatIsReadableAndIsRewrittenClean)
{
    MakeDir(dir / "config/VESKA");
    using namespace std::string_literals;
    // Readable entries are mixed with damage here: a key before any section, CRLF line ends, a
    // line without '=', an unknown escape, a cut-off escape, raw control and high bytes with an
    // embedded zero, an unclosed section header followed by a key, and a second [VESKA] section.
    WriteFile(UserFile(), "orphan=before any section\n"
                          "[VESKA]\r\n"
                          "PKZIP=pkzip2\\x00\r\n"
                          "no equals sign here\n"
                          "Bad=\\q escape\n"
                          "Cut=\\x4\n"
                          "\x01\xff\xfe garbage \x00 bytes\n"
                          "[unterminated\n"
                          "Lost=in a broken section\n"
                          "[VESKA]\n"
                          "Lower=\\x0a\\x0D\n"s);
    EXPECT_EQ(Read(HINI_PROFILE, "VESKA", "PKZIP"), "pkzip2\0"s);
    // This key comes from the second [VESKA] section, so repeated sections merge, and hex digits
    // of either case decode.
    EXPECT_EQ(Read(HINI_PROFILE, "VESKA", "Lower"), "\n\r");
    // A line with an unknown escape is dropped entirely rather than partly decoded.
    EXPECT_EQ(Read(HINI_PROFILE, "VESKA", "Bad"), "(missing)");
    // A key under the unterminated header is not attached to the section that came before it.
    EXPECT_EQ(Read(HINI_PROFILE, "VESKA", "Lost"), "(missing)");
    // A write rewrites the file from what could be read, so PKZIP is kept and the garbage line is
    // gone.
    ASSERT_TRUE(Write("VESKA", "Version", "\x03\x00"s));
    EXPECT_EQ(Read(HINI_PROFILE, "VESKA", "PKZIP"), "pkzip2\0"s);
    EXPECT_EQ(ReadFile(UserFile()).find("garbage"), std::string::npos);

    // 5000 bytes of varied values below 251, starting with a zero byte, that hold no usable entry.
    std::string noise;
    for (int i = 0; i < 5000; ++i)
        noise.push_back(static_cast<char>((i * 7919) % 251));
    WriteFile(UserFile(), noise);
    EXPECT_EQ(Read(HINI_PROFILE, "VESKA", "PKZIP"), "(missing)");
    // Even a file with nothing readable does not block a write, which replaces its content.
    EXPECT_TRUE(Write("VESKA", "Version", "\x03\x00"s));
    EXPECT_EQ(Read(HINI_PROFILE, "VESKA", "Version"), "\x03\x00"s);
}

TEST_F(ProfileTest, AProfileThatCannotBeReadIsNeverOverwritten)
{
    // A directory sits at the profile's path, so the profile cannot be read. The write must fail
    // with an error that names the file, rather than replace it.
    MakeDir(UserFile());   // a directory where the file should be
    EXPECT_FALSE(Write("VESKA", "Version", "x"));
    EXPECT_EQ(PmLastErrorId(), ULONG(PMERR_INI_WRITE_FAILED));
    EXPECT_NE(std::string(PmLastErrorText()).find("OS2.ini"), std::string::npos) << PmLastErrorText();
    EXPECT_EQ(Read(HINI_PROFILE, "VESKA", "Version"), "(missing)");
}

TEST_F(ProfileTest, BadHandlesAndNamesAreRefused)
{
    char buf[4];
    ULONG cb = sizeof buf;
    // A handle that matches none of the HINI_ constants is refused for both reading and writing.
    EXPECT_FALSE(PrfQueryProfileData(12345, "VESKA", "k", buf, &cb));
    EXPECT_EQ(PmLastErrorId(), ULONG(PMERR_INVALID_INI_FILE_HANDLE));
    EXPECT_FALSE(PrfWriteProfileData(12345, "VESKA", "k", "v", 1));
    // Empty application or key names are refused, and so is a null application name in a query.
    EXPECT_FALSE(Write("", "k", "v"));
    EXPECT_EQ(PmLastErrorId(), ULONG(PMERR_INI_INVALID_NAME));
    EXPECT_FALSE(Write("VESKA", "", "v"));
    EXPECT_FALSE(PrfQueryProfileData(HINI_PROFILE, nullptr, "k", buf, &cb));
    // None of the refused calls creates the user file.
    EXPECT_FALSE(Exists(UserFile()));
}

TEST_F(ProfileTest, DefaultLocationsFollowHomeWhenXdgIsUnsetOrRelative)
{
    // This overrides the fixture's value with a relative path. It is destroyed before the
    // fixture's own ScopedEnv, so the fixture still restores the original value.
    ScopedEnv unset("XDG_CONFIG_HOME", "relative/config");
    ASSERT_TRUE(Write("VESKA", "Version", "3"));
    EXPECT_TRUE(Exists(dir / "home/.config/VESKA/OS2.ini"));
    EXPECT_FALSE(Exists(UserFile()));
}

TEST_F(ProfileTest, ConcurrentWritersLoseNothing)
{
    constexpr int writesEach = 15;
    // Each thread writes 15 keys named after its letter, and each value is the key's own name.
    auto writer = [this](char prefix) {
        for (int i = 0; i < writesEach; ++i) {
            std::string key = prefix + std::to_string(i);
            EXPECT_TRUE(Write("VESKA", key.c_str(), key));
        }
    };
    std::thread a(writer, 'a'), b(writer, 'b');
    a.join();
    b.join();
    // All 30 keys must be present afterwards, so a rewrite by one writer must never drop a key
    // that the other has just added.
    for (char prefix : { 'a', 'b' })
        for (int i = 0; i < writesEach; ++i) {
            std::string key = prefix + std::to_string(i);
            EXPECT_EQ(Read(HINI_PROFILE, "VESKA", key.c_str()), key);
        }
}

}  // namespace
