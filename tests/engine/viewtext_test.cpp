// The viewer's pure pieces: the readable form of captured text and the view command line.
#include "globals.h"
#include "view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct ReadableCase {
    std::string bytes;
    std::string shown;
};

TEST(ReadableText, ShowsEveryByteReadably)
{
    const ReadableCase cases[] = {
        {"plain text", "plain text"},
        {"", ""},
        {"tab\tstays", "tab\tstays"},
        {"line\nends\rstay", "line\nends\rstay"},
        // Valid UTF-8 of every length passes unchanged.
        {"\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", "ä € 😀 \U0010FFFF"},
        // Control bytes as their pictures; DEL as its own.
        {"\x01\x07\x1B\x1F", "\u2401\u2407\u241B\u241F"},
        {"a\x7F" "b", "a\u2421b"},
        // The reader's symbol for a zero byte is text like any other.
        {"nul\u2400byte", "nul\u2400byte"},
        // Each byte that is not part of valid UTF-8 is one U+FFFD.
        {"\xFF", "\uFFFD"},
        {"\x80\xBF", "\uFFFD\uFFFD"},
        {"\xC3(", "\uFFFD("},
        {"\xE2\x82", "\uFFFD\uFFFD"},
        {"\xC0\xAF", "\uFFFD\uFFFD"},            // overlong '/'
        {"\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD"},  // overlong, three bytes
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xF5\x80", "\uFFFD\uFFFD"},
        {"ok\xE2\x82\xAC\xE2\x82", "ok\u20AC\uFFFD\uFFFD"},
    };
    for (const ReadableCase& c : cases)
        EXPECT_EQ(ReadableText(c.bytes.c_str()), c.shown) << c.bytes;
}

class ViewCommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::strcpy(CommandLine, "pkzip2 -vo before.zip");
    }
    void TearDown() override
    {
        for (char* buffer : {CommandLine, PkunzipProgram, ZipFileName, FileIdBuffer})
            buffer[0] = '\0';
    }
    void Set(const std::string& program, const std::string& zip, const std::string& member)
    {
        std::strcpy(PkunzipProgram, program.c_str());
        std::strcpy(ZipFileName, zip.c_str());
        std::strcpy(FileIdBuffer, member.c_str());
    }
};

TEST_F(ViewCommandLine, NamesAreQuotedWhereTheyHoldBlanks)
{
    struct ComposeCase {
        const char* program;
        const char* zip;
        const char* member;
        const char* line;
    };
    const ComposeCase cases[] = {
        {"pkunzip2", "/w/src.zip", "docs/readme.txt", "pkunzip2 -c /w/src.zip docs/readme.txt"},
        {"/my bin/pkunzip2", "/my work/a b.zip", "read me.txt",
         "\"/my bin/pkunzip2\" -c \"/my work/a b.zip\" \"read me.txt\""},
        {"pkunzip2", "a.zip", "say \"hi\".txt", "pkunzip2 -c a.zip \"say \"\"hi\"\".txt\""},
        {"pkunzip2", "a.zip", "-o;$(x)", "pkunzip2 -c a.zip -o;$(x)"},
        {"pkunzip2", "a.zip", "README.TXT", "pkunzip2 -c a.zip README.TXT"},
    };
    for (const ComposeCase& c : cases) {
        Set(c.program, c.zip, c.member);
        ASSERT_TRUE(ComposeViewCommand()) << c.member;
        EXPECT_STREQ(CommandLine, c.line);
    }
}

// 269 characters fit; one more is refused and nothing of the line is kept or cut.
TEST_F(ViewCommandLine, ALineThatWouldNotFitIsRefusedWhole)
{
    const std::string zip = "/z.zip";
    const std::size_t room = PathBufferSize - 1 - std::strlen("pkunzip2 -c /z.zip ");
    Set("pkunzip2", zip, std::string(room, 'm'));
    ASSERT_TRUE(ComposeViewCommand());
    EXPECT_EQ(std::strlen(CommandLine), static_cast<std::size_t>(PathBufferSize - 1));

    std::strcpy(CommandLine, "pkzip2 -vo before.zip");
    Set("pkunzip2", zip, std::string(room + 1, 'm'));
    EXPECT_FALSE(ComposeViewCommand());
    EXPECT_STREQ(CommandLine, "pkzip2 -vo before.zip");

    std::string quoted(room - 2, 'q');
    quoted[0] = ' ';
    Set("pkunzip2", zip, quoted);
    EXPECT_TRUE(ComposeViewCommand());
    Set("pkunzip2", zip, quoted + "q");
    EXPECT_FALSE(ComposeViewCommand());
}

// A member path too long for FileIdBuffer reaches the viewer as an empty name: the extractor
// must never be asked for no member at all.
TEST_F(ViewCommandLine, AnEmptyMemberIsRefused)
{
    Set("pkunzip2", "a.zip", "");
    EXPECT_FALSE(ComposeViewCommand());
    EXPECT_STREQ(CommandLine, "pkzip2 -vo before.zip");
}

}  // namespace
