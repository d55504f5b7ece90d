// Composing command lines: quoted names, and nothing cut or written past the buffer.
#include "cmd.h"
#include "globals.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AppendCommandName, QuotesOnlyWhereNeeded)
{
    struct QuoteCase {
        const char* name;
        const char* appended;
    };
    const QuoteCase cases[] = {
        {"/tmp/a.zip", "/tmp/a.zip"},
        {"/my tmp/a.zip", "\"/my tmp/a.zip\""},
        {"tab\there", "\"tab\there\""},
        {"say \"hi\".zip", "\"say \"\"hi\"\".zip\""},
        {"", ""},
        {"$(rm);x.zip", "$(rm);x.zip"},   // the command processor gives these no meaning
    };
    for (const QuoteCase& c : cases) {
        char line[PathBufferSize] = "pkzip2 -vo ";
        ASSERT_TRUE(AppendCommandName(line, sizeof line, c.name)) << c.name;
        EXPECT_EQ(std::string(line), std::string("pkzip2 -vo ") + c.appended);
    }
}

TEST(AppendCommandName, RefusesWhatWouldNotFitAndLeavesTheLine)
{
    char line[PathBufferSize] = "pkzip2 -vo ";
    // 11 is the length of "pkzip2 -vo ", so 270 - 1 - 11 = 258 characters fill the buffer up to
    // its terminator, 269 characters in all.
    std::string fits(PathBufferSize - 1 - 11, 'a');
    EXPECT_TRUE(AppendCommandName(line, sizeof line, fits.c_str()));
    EXPECT_EQ(std::string(line).size(), 269u);

    char full[PathBufferSize] = "pkzip2 -vo ";
    std::string quoted(PathBufferSize - 1 - 11 - 2, 'b');
    // The space forces two quotes, so 256 characters fit exactly; one more is refused and the line
    // stays as it was.
    quoted[5] = ' ';
    EXPECT_TRUE(AppendCommandName(full, sizeof full, quoted.c_str()));
    char tooLong[PathBufferSize] = "pkzip2 -vo ";
    quoted += "c";
    EXPECT_FALSE(AppendCommandName(tooLong, sizeof tooLong, quoted.c_str()));
    EXPECT_STREQ(tooLong, "pkzip2 -vo ");
}

TEST(CopyAndAppendText, RefuseRatherThanCut)
{
    char buffer[8] = "abc";
    EXPECT_TRUE(AppendText(buffer, sizeof buffer, "defg"));
    EXPECT_STREQ(buffer, "abcdefg");
    EXPECT_FALSE(AppendText(buffer, sizeof buffer, "h"));
    EXPECT_STREQ(buffer, "abcdefg");
    // An 8-byte buffer holds 7 characters, so an 8-character copy is refused and the old text
    // stays.
    EXPECT_FALSE(CopyText(buffer, sizeof buffer, "12345678"));
    EXPECT_STREQ(buffer, "abcdefg");
    EXPECT_TRUE(CopyText(buffer, sizeof buffer, "1234567"));
    EXPECT_STREQ(buffer, "1234567");
}

}  // namespace
