// Display columns and character sizes of UTF-8 text, whatever locale the process runs in.
#include "pmgpi.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

namespace {

struct TextCase {
    const char* text;
    ULONG columns;
    ULONG firstSize;   // bytes of the first character
};

const TextCase TextCases[] = {
    {"", 0, 0},
    {"a.txt", 5, 1},
    {"\xc3\xbc", 1, 2},                                     // u with diaeresis
    {"\xce\x95\xce\xbb", 2, 2},                             // Greek
    {"\xe3\x83\x95\xe3\x82\xa1", 4, 3},                     // two wide characters
    {"\xf0\x9f\x98\x80", 2, 4},                             // a wide character of four bytes
    {"e\xcc\x81", 1, 1},                                    // a combining mark takes no column
    {"\xcc\x81", 0, 2},                                     // even at the start
    {"\xff", 1, 1},                                         // a byte that begins nothing
    {"\x80\x80", 2, 1},                                     // lone continuation bytes
    {"\xe3\x83", 2, 1},                                     // a character cut short
    {"\xc0\xaf", 2, 1},                                     // an overlong form is no character
    {"\xed\xa0\x80", 3, 1},                                 // nor is a surrogate
};

// The user's locale may be "C" (as in many services and CI runs): names are UTF-8 anyway.
class TextColumns : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        const char* current = std::setlocale(LC_ALL, nullptr);
        saved_ = current != nullptr ? current : "C";
        if (std::setlocale(LC_ALL, GetParam()) == nullptr)
            GTEST_SKIP() << "no locale " << GetParam();
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

TEST_P(TextColumns, CountsColumnsAndCharacterSizes)
{
    for (const TextCase& c : TextCases) {
        auto length = static_cast<ULONG>(std::strlen(c.text));
        EXPECT_EQ(PmTextColumns(c.text, length), c.columns) << c.text;
        EXPECT_EQ(PmCharSize(c.text, length), c.firstSize) << c.text;
    }
}

TEST_P(TextColumns, CountsOnlyTheGivenBytes)
{
    const char text[] = "\xe3\x83\x95\xe3\x83\x95";
    EXPECT_EQ(PmTextColumns(text, 3), 2u);
    EXPECT_EQ(PmTextColumns(text, 4), 3u);     // the cut character's first byte counts one
    EXPECT_EQ(PmCharSize(text, 2), 1u);
}

INSTANTIATE_TEST_SUITE_P(Locales, TextColumns, ::testing::Values("C", "C.UTF-8"));

}  // namespace
