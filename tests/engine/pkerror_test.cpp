// The archivers' exit codes in words: both tables, shared messages and unknown codes.
#include "pkerror.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Formats the text for one code through FormatExitCodeText into a stack buffer and returns a copy,
// so each case compares as a std::string with EXPECT_EQ.
std::string Explain(const ExitCodeEntry* table, USHORT code)
{
    char text[270];
    FormatExitCodeText(table, code, text, sizeof text);
    return text;
}

struct CodeCase {
    USHORT code;
    const char* text;
};

TEST(ExitCodeText, PkzipCodes)
{
    // Codes that share a message, such as 2 and 3 or 4, 7 and 11, each get it under their own
    // number. Codes outside the table, including 18 just past the highest listed one, come out as
    // "Unknown error N" with no colon or line break.
    const CodeCase cases[] = {
        {1, "Error 1:\nBad file name or file specification"},
        {2, "Error 2:\nError in ZIP file"},
        {3, "Error 3:\nError in ZIP file"},
        {4, "Error 4:\nInsufficient Memory"},
        {7, "Error 7:\nInsufficient Memory"},
        {11, "Error 11:\nInsufficient Memory"},
        {12, "Error 12:\nNo files found for specified action"},
        {13, "Error 13:\nFile not found"},
        {14, "Error 14:\nDisk full"},
        {15, "Error 15:\nZIP file is read-only and can not be modified"},
        {16, "Error 16:\nBad or illegal parameters specified"},
        {17, "Error 17:\nToo many files"},
        {18, "Unknown error 18"},
        {50, "Unknown error 50"},
        {127, "Unknown error 127"},
        {137, "Unknown error 137"},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(Explain(PkzipExitCodes, c.code), c.text) << c.code;
}

TEST(ExitCodeText, PkunzipCodes)
{
    // The unzip table has gaps: 12 to 49 are unknown while 50 and 51 are known, so the lookup
    // cannot rely on a contiguous range of codes.
    const CodeCase cases[] = {
        {1, "Error 1:\nWarning error (such as failed CRC check)"},
        {2, "Error 2:\nError in ZIP file"},
        {3, "Error 3:\nError in ZIP file"},
        {5, "Error 5:\nInsufficient Memory"},
        {8, "Error 8:\nInsufficient Memory"},
        {9, "Error 9:\nFile not found"},
        {10, "Error 10:\nBad or illegal parameters specified"},
        {11, "Error 11:\nNo files found for action"},
        {12, "Unknown error 12"},
        {13, "Unknown error 13"},
        {49, "Unknown error 49"},
        {50, "Error 50:\nDisk full"},
        {51, "Error 51:\nUnexpected EOF in ZIP file"},
        {52, "Unknown error 52"},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(Explain(PkunzipExitCodes, c.code), c.text) << c.code;
}

TEST(ExitCodeText, TablesStartWithAMessageAndEndWithZero)
{
    // Each table must begin with a real message and end at an entry whose Code is zero, which is
    // where the walk below stops; more than ten entries shows that neither table ends early.
    for (const ExitCodeEntry* table : {PkzipExitCodes, PkunzipExitCodes}) {
        ASSERT_NE(table[0].Message, nullptr);
        int entries = 0;
        while (table[entries].Code != 0)
            ++entries;
        EXPECT_GT(entries, 10);
    }
}

TEST(ExitCodeText, NeverWritesPastTheBuffer)
{
    // The array has 13 bytes with a guard in the last one, but only 12 are announced. "Error
    // 15:\n" is 10 characters, so one more character, "Z", fits before the terminator at index 11,
    // and the guard byte stays 'z'.
    char text[13];
    text[12] = 'z';
    FormatExitCodeText(PkzipExitCodes, 15, text, 12);
    EXPECT_EQ(text[12], 'z');
    EXPECT_STREQ(text, "Error 15:\nZ");
}

}  // namespace
