// Path shortening: the worked examples and the edge cases of fitting a path into n display columns.
#include "pathfit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct ShortenCase {
    const char* text;
    USHORT n;
    USHORT result;
    const char* output;   // checked only when result is 1
};

void ExpectShortened(const ShortenCase& c)
{
    std::vector<char> out(std::strlen(c.text) + 1, 'x');
    USHORT result = ShortenPath(c.text, out.data(), c.n);
    EXPECT_EQ(result, c.result) << c.text << " in " << c.n;
    if (c.result == 1) {
        EXPECT_STREQ(out.data(), c.output) << c.text << " in " << c.n;
        EXPECT_LE(std::strlen(out.data()), c.n);
    }
}

const ShortenCase WorkedExamples[] = {
    {"D:\\ALPHA\\BETA\\GAMMA\\FILE.TXT", 28, 1, "D:\\ALPHA\\BETA\\GAMMA\\FILE.TXT"},
    {"D:\\ALPHA\\BETA\\GAMMA\\FILE.TXT", 27, 1, "D:\\ALPHA\\BETA\\...\\FILE.TXT"},
    {"D:\\ALPHA\\BETA\\GAMMA\\FILE.TXT", 20, 1, "D:\\ALPHA...\\FILE.TXT"},
    {"D:\\ALPHA\\BETA\\GAMMA\\FILE.TXT", 15, 1, "D:\\...\\FILE.TXT"},
    {"D:\\ALPHA\\BETA\\GAMMA\\FILE.TXT", 14, 1, "D:...\\FILE.TXT"},
    {"D:\\ALPHA\\BETA\\GAMMA\\FILE.TXT", 13, 1, "D:...FILE.TXT"},
    {"D:\\ALPHA\\BETA\\GAMMA\\FILE.TXT", 12, 1, "\\...FILE.TXT"},
    {"D:\\ALPHA\\BETA\\GAMMA\\FILE.TXT", 11, 1, "...FILE.TXT"},
    {"D:\\ALPHA\\BETA\\GAMMA\\FILE.TXT", 10, 0, nullptr},
    {"\\ALPHA\\BETA\\GAMMA\\FILE.TXT", 20, 1, "\\ALPHA\\...FILE.TXT"},
    {"D:\\DIR\\A.B.C.D.E.F.G.H", 14, 1, "...\\A.B.C.D..."},
    {"D:\\DIR\\AAAA.BBB.CC.DDDD", 14, 1, "...\\AAAA..."},
    {"D:\\DIR\\MY LONG FILE NAME", 14, 1, "...\\MY ..."},
    {"D:\\DIR\\ABCDEFGH.XYZ", 15, 1, "...ABCDEFGH.XYZ"},
    {"D:\\DIR\\ABCDEFGH.XYZ", 14, 0, nullptr},
    {"D:\\DIR\\.PROFILE", 8, 0, nullptr},
};

TEST(ShortenPath, WorkedExamples)
{
    for (const ShortenCase& c : WorkedExamples)
        ExpectShortened(c);
}

const ShortenCase EdgeCases[] = {
    // A text that fits is returned whole, whatever it holds.
    {"a b.c/d\\e", 9, 1, "a b.c/d\\e"},
    {"", 0, 1, ""},
    // Rooms of 0 to 3 never fit a longer text.
    {"ABCDE", 0, 0, nullptr},
    {"ABCDE", 3, 0, nullptr},
    // Forward slashes are separators too: Linux paths shorten like the documented ones.
    {"/home/user/archives/backup.zip", 24, 1, "/home/user/...backup.zip"},
    {"/home/user/archives/backup.zip", 14, 1, "/...backup.zip"},
    // A name that begins with a dot has an empty first dot part and is cut at blanks.
    {"D:\\DIR\\.MY LONG NAME", 14, 1, "...\\.MY ..."},
    // A dot part that fits, followed by one that does not together with its dot.
    {"D:\\DIR\\ABC.DEFGHIJKLMNOP", 15, 1, "...\\ABC..."},
    // Neither the first dot part nor the first word fits.
    {"D:\\DIR\\ABCDEFGHIJ KL.M", 12, 0, nullptr},
    // A negative room from the caller arrives as a large count: the text stays whole.
    {"D:\\ALPHA\\BETA\\GAMMA\\FILE.TXT", static_cast<USHORT>(-5), 1,
     "D:\\ALPHA\\BETA\\GAMMA\\FILE.TXT"},
    // Without a drive prefix no separator follows the dots.
    {"ALPHA\\BETA\\FILE.TXT", 17, 1, "ALPHA\\...FILE.TXT"},
    {"ALPHA\\BETA\\FILE.TXT", 16, 1, "ALPHA...FILE.TXT"},
};

TEST(ShortenPath, EdgeCases)
{
    for (const ShortenCase& c : EdgeCases)
        ExpectShortened(c);
}

TEST(ShortenPath, NeverLongerThanTheRoomForAnyRoom)
{
    const char* texts[] = {"D:\\ALPHA\\BETA\\GAMMA\\FILE.TXT", "/usr/share/doc/a.b.c.d.e",
                           "D:\\DIR\\MY LONG FILE NAME", "C:X", "/a/b/c/d/e/f/g/h/i/j"};
    for (const char* text : texts) {
        for (USHORT n = 0; n < 40; ++n) {
            std::vector<char> out(std::strlen(text) + 1);
            if (ShortenPath(text, out.data(), n) == 1) {
                EXPECT_LE(std::strlen(out.data()), n) << text << " in " << n;
            }
        }
    }
}

struct NameCase {
    const char* text;
    const char* name;
};

TEST(PathNamePart, FindsTheFileName)
{
    const NameCase cases[] = {
        {"D:\\DIR\\FILE.TXT", "FILE.TXT"}, {"a\\b/c", "c"},           {"a/b\\c", "c"},
        {"FILE", "FILE"},                  {"D:FILE.TXT", "FILE.TXT"}, {"\\FILE", "FILE"},
        {"/FILE", "/FILE"},                {"D:\\FILE", "FILE"},       {"D:/FILE", "/FILE"},
        {"dir/", ""},                      {"1:FILE", "1:FILE"},
    };
    for (const NameCase& c : cases)
        EXPECT_STREQ(PathNamePart(c.text), c.name) << c.text;
}

TEST(PathShorteningHelpers, MeasureSegmentsDotPartsAndWords)
{
    EXPECT_EQ(DrivePrefixLength("c:\\x"), 2);
    EXPECT_EQ(DrivePrefixLength("Z:"), 2);
    EXPECT_EQ(DrivePrefixLength("1:\\x"), 0);
    EXPECT_EQ(DrivePrefixLength("\\x"), 0);
    EXPECT_EQ(PathSegmentLength("\\abc"), 1);
    EXPECT_EQ(PathSegmentLength("/abc"), 1);
    EXPECT_EQ(PathSegmentLength("abc\\d/e"), 3);
    EXPECT_EQ(PathSegmentLength("ab/c\\d"), 2);
    EXPECT_EQ(PathSegmentLength("name"), 0);
    EXPECT_EQ(DotPartLength("abc.d"), 3);
    EXPECT_EQ(DotPartLength(".d"), 0);
    EXPECT_EQ(DotPartLength("abc"), 3);
    EXPECT_EQ(WordLength("my name"), 3);
    EXPECT_EQ(WordLength("name"), 4);
    EXPECT_EQ(WordLength(" x"), 1);
}

}  // namespace

// The room is display columns: ü and Greek letters take one each, Japanese characters two.
TEST(ShortenPath, CountsDisplayColumnsNotBytes)
{
    const ShortenCase cases[] = {
        {"/home/jürgen/menü.txt", 21, 1, "/home/jürgen/menü.txt"},
        {"/home/jürgen/menü.txt", 20, 1, "/home/...menü.txt"},
        {"/αβγ/δεζ/Ελληνικά.txt", 21, 1, "/αβγ/δεζ/Ελληνικά.txt"},
        {"/αβγ/δεζ/Ελληνικά.txt", 20, 1, "/αβγ/...Ελληνικά.txt"},
        {"/docs/ファイル.txt", 18, 1, "/docs/ファイル.txt"},
        {"/docs/ファイル.txt", 17, 1, "/...ファイル.txt"},
        {"/docs/ファイル.txt", 15, 1, "...ファイル.txt"},
        {"/docs/ファイル.txt", 14, 0, nullptr},
    };
    for (const ShortenCase& c : cases) {
        std::vector<char> out(std::strlen(c.text) + 1, 'x');
        USHORT result = ShortenPath(c.text, out.data(), c.n);
        EXPECT_EQ(result, c.result) << c.text << " in " << c.n;
        if (c.result == 1)
            EXPECT_STREQ(out.data(), c.output) << c.text << " in " << c.n;
    }
}
