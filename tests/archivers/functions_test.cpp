// The archivers' pure functions, as tables: matching, list files, display names, columns,
// safe extraction paths, stored names and cmd's word splitting.
#include "collect.h"
#include "columns.h"
#include "listfile.h"
#include "match.h"
#include "names.h"
#include "safepath.h"
#include "split.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

struct MatchCase {
  const char* pattern;
  const char* path;
  bool matches;
};

TEST(Patterns, MatchLikeTheUserExpects) {
  const MatchCase cases[] = {
      {"*.txt", "docs/readme.txt", true},       // no separator: the file-name part
      {"*.TXT", "docs/readme.txt", true},       // ASCII case does not matter
      {"readme.txt", "docs/README.TXT", true},
      {"*.txt", "docs.txt/readme.bin", false},
      {"docs/*", "docs/sub/a.txt", true},       // with a separator: the whole path
      {"docs\\*.txt", "docs/a.txt", true},      // '\' and '/' are alike
      {"docs/*.txt", "docs\\a.txt", true},
      {"docs/*.txt", "other/docs/a.txt", false},
      {"?.c", "a.c", true},
      {"?.c", "ab.c", false},
      {"?.txt", "\xc3\xa9.txt", true},          // '?' is one character, not one byte
      {"*.*", "README", true},                  // the DOS habit: every name
      {"docs/*.*", "docs/Makefile", true},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},
      {"", "", true},
      {"*", "", true},
      {"\xc3\x89T\xc3\x89.txt", "\xc3\xa9t\xc3\xa9.txt", false},  // only ASCII is folded
  };
  for (const MatchCase& c : cases)
    EXPECT_EQ(arch::Pattern(c.pattern).Matches(c.path), c.matches) << c.pattern << " vs " << c.path;
}

TEST(Patterns, LongRunsOfStarsStayFast) {
  const std::string text(20000, 'a');
  EXPECT_FALSE(arch::WildcardMatch("*a*a*a*a*a*a*a*b", text));
}

// Stored names with their printed forms, made by the function the listing prints with.
struct NamedMembers {
  explicit NamedMembers(std::vector<std::string> stored) : stored_(std::move(stored)) {
    for (const std::string& name : stored_) shown_.push_back(arch::DisplayName(name));
    for (size_t i = 0; i < stored_.size(); ++i) {
      names.stored.push_back(stored_[i]);
      names.shown.push_back(shown_[i]);
    }
  }
  arch::MemberNames names;

 private:
  std::vector<std::string> stored_, shown_;
};

// Find gives the members of the deciding step; more than one means the name is ambiguous.
TEST(LiteralIndex, ExactPathFirstThenCaseOrPrintedForm) {
  const NamedMembers members({"Docs/A.txt", "docs/a.txt", "DOCS/A.TXT", "*.txt", "@x", "b.txt",
                              "a\x01" "b", "a\x02" "b", "c\x7f" "d", "dup", "dup", "e?f", "e\x01" "f"});
  const arch::LiteralIndex index(members.names);
  EXPECT_EQ(index.Find("docs/a.txt"), (std::vector<size_t>{1}));
  EXPECT_EQ(index.Find("docs/A.txt"), (std::vector<size_t>{0, 1, 2}));
  EXPECT_EQ(index.Find("*.txt"), (std::vector<size_t>{3}));  // no wildcards in a literal
  EXPECT_EQ(index.Find("@x"), (std::vector<size_t>{4}));
  EXPECT_TRUE(index.Find("a.txt").empty());                  // the whole path, not the name
  EXPECT_EQ(index.Find("a\x02" "b"), (std::vector<size_t>{7}));
  EXPECT_EQ(index.Find("A\x02" "B"), (std::vector<size_t>{7}));  // the stored name in another case
  EXPECT_EQ(index.Find("a?b"), (std::vector<size_t>{6, 7}));   // both print as "a?b"
  EXPECT_EQ(index.Find("C?D"), (std::vector<size_t>{8}));      // printed and in another case
  EXPECT_TRUE(index.Find("c\x01" "d").empty());                // another control character: another name
  EXPECT_EQ(index.Find("dup"), (std::vector<size_t>{9, 10}));  // duplicate entries
  EXPECT_EQ(index.Find("e?f"), (std::vector<size_t>{11}));     // stored exactly so wins over the printed form
  EXPECT_EQ(index.Find("E?F"), (std::vector<size_t>{11, 12}));
}

TEST(ListFiles, OneNamePerLineNothingTrimmed) {
  struct Case {
    std::string text;
    std::vector<std::string> names;
  } cases[] = {
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\n\n\r\nb", {"a", "b"}},                    // empty lines ignored, last line unterminated
      {" spaced name \n", {" spaced name "}},        // never trimmed
      {"odd\rname\n", {"odd\rname"}},                // a CR only counts before the LF
      {"", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    arch::SplitListText(c.text, names);
    EXPECT_EQ(names, c.names);
  }
}

TEST(DisplayNames, ControlCharactersAndBrokenUtf8BecomeQuestionMarks) {
  EXPECT_EQ(arch::DisplayName("plain/name.txt"), "plain/name.txt");
  EXPECT_EQ(arch::DisplayName("a\nb\tc\rd\x7f" "e"), "a?b?c?d?e");
  EXPECT_EQ(arch::DisplayName("caf\xc3\xa9"), "caf\xc3\xa9");
  EXPECT_EQ(arch::DisplayName("c1\xc2\x85x"), "c1?x");        // U+0085 is a control character
  EXPECT_EQ(arch::DisplayName("bad\xff\xfe"), "bad??");
  EXPECT_EQ(arch::DisplayName("cut\xc3"), "cut?");
}

TEST(Columns, NumbersNeverWidenTheirColumn) {
  EXPECT_EQ(pkzip::FitNumber(0, 7), "      0");
  EXPECT_EQ(pkzip::FitNumber(9999999, 7), "9999999");
  EXPECT_EQ(pkzip::FitNumber(10000000, 7), "  9766K");
  EXPECT_EQ(pkzip::FitNumber(999999, 6), "999999");
  EXPECT_EQ(pkzip::FitNumber(1000000, 6), "  977K");
  EXPECT_EQ(pkzip::FitNumber(5000000000ull, 6), " 4768M");
  EXPECT_EQ(pkzip::FitNumber(18446744073709551615ull, 6).size(), 6u);
  EXPECT_EQ(pkzip::FitNumber(18446744073709551615ull, 7).size(), 7u);
}

TEST(Columns, RatioStaysWithinItsFourCharacters) {
  EXPECT_EQ(pkzip::CompressionRatio(0, 0), 0);
  EXPECT_EQ(pkzip::CompressionRatio(100, 25), 75);
  EXPECT_EQ(pkzip::CompressionRatio(100, 112), -12);
  EXPECT_EQ(pkzip::CompressionRatio(1, 100000), -999);
}

// Found by fuzzing pkzip2 -v: sizes from a hostile central directory, up to 2^64 - 1.
TEST(Columns, HostileSizesStayInRange) {
  EXPECT_EQ(pkzip::FitNumber(18446744073709551615ull, 7), " 16384P");  // no wrap to "0K"
  EXPECT_EQ(pkzip::FitNumber(18446744073709551615ull, 6), "16384P");
  EXPECT_EQ(pkzip::FitNumber(1535, 3), " 1K");
  EXPECT_EQ(pkzip::FitNumber(1536, 3), " 2K");
  EXPECT_EQ(pkzip::CompressionRatio(1, 27091600), -999);  // the fuzzer's entry: -2.7e9 %
  EXPECT_EQ(pkzip::CompressionRatio(1, 18446744073709551615ull), -999);
  EXPECT_EQ(pkzip::CompressionRatio(1000, 10985), -999);
  EXPECT_EQ(pkzip::CompressionRatio(1000, 10984), -998);
}

TEST(SafePaths, NothingLeadsOutsideTheOutputDirectory) {
  struct Case {
    const char* member;
    bool keepDirectories;
    std::string expected;
    bool changed;
  } cases[] = {
      {"docs/a.txt", true, "docs/a.txt", false},
      {"docs/a.txt", false, "a.txt", false},
      {"/etc/passwd", true, "etc/passwd", true},
      {"../../x", true, "x", true},
      {"a/../../b", true, "a/b", true},
      {"..\\..\\evil.txt", true, "evil.txt", true},
      {"C:\\Windows\\x.dll", true, "Windows/x.dll", true},
      {"./a/./b", true, "a/b", false},
      {"docs/", false, "", false},
      {"..", true, "", true},
  };
  for (const Case& c : cases) {
    const pkunzip::SafePath safe = pkunzip::MakeSafePath(c.member, c.keepDirectories);
    EXPECT_EQ(pkunzip::JoinParts(safe.parts, safe.parts.size()), c.expected) << c.member;
    EXPECT_EQ(safe.changed, c.changed) << c.member;
  }
}

TEST(StoredNames, NeverAbsoluteNeverDotDot) {
  EXPECT_EQ(pkzip::CleanMemberPath("/home/u/a.txt"), "home/u/a.txt");
  EXPECT_EQ(pkzip::CleanMemberPath("../x/./a.txt"), "x/a.txt");
  EXPECT_EQ(pkzip::CleanMemberPath("a//b"), "a/b");
  EXPECT_EQ(pkzip::CleanMemberPath("../.."), "");
}

TEST(CommandLineWords, QuotesGroupAndNothingElseMeansAnything) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"pkzip2 -vo a.zip", {"pkzip2", "-vo", "a.zip"}},
      {"  a \t b  ", {"a", "b"}},
      {"\"/my dir/pkzip2\" -vo \"a b.zip\"", {"/my dir/pkzip2", "-vo", "a b.zip"}},
      {"x @\"/my tmp/vsk00001\"", {"x", "@/my tmp/vsk00001"}},
      {"x \"\" y", {"x", "", "y"}},
      {"x \"say \"\"hi\"\"\"", {"x", "say \"hi\""}},
      {"x a\"\"b", {"x", "ab"}},
      {"x \"open to the end", {"x", "open to the end"}},
      {"x a;b c|d e&f $(g) `h` >i", {"x", "a;b", "c|d", "e&f", "$(g)", "`h`", ">i"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(vskcmd::SplitCommandLine(c.line), c.words) << c.line;
}

}  // namespace
