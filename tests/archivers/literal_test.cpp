// Literal names (list-file lines for -d and extraction, the names after -c) each select one member:
// the one stored under exactly that name, else the single one equal in another case or as printed.
#include "fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace archtest {
namespace {

const std::vector<std::string> kCaseMembers = {"README.TXT", "readme.txt", "twice.txt", "twice.txt", "other.txt"};
// All but the last two print as "a?b.txt".
const std::vector<std::string> kControlMembers = {"a\x01" "b.txt", "a\x02" "b.txt", "a\x7f" "b.txt",
                                                  "c\x01" "d.txt", "keep.txt"};

// Each member holds its name in angle brackets, so any output tells which members it came from.
std::string Content(const std::string& name) { return "<" + name + ">"; }

std::string PythonBytes(const std::string& text) {
  std::string literal = "b'";
  char escape[5];
  for (unsigned char c : text) {
    std::snprintf(escape, sizeof escape, "\\x%02x", c);
    literal += escape;
  }
  return literal + "'";
}

// Plain ASCII names, so Python stores them unflagged and byte for byte, duplicates included.
std::string MakeZip(const TempDir& dir, const std::string& file, const std::vector<std::string>& members) {
  const std::string zip = dir / file;
  std::string script = "import warnings\nwarnings.simplefilter('ignore')\nwith zipfile.ZipFile(ZIP, 'w') as z:\n";
  for (const std::string& name : members)
    script += "    z.writestr(" + PythonBytes(name) + ".decode(), " + PythonBytes(Content(name)) + ")\n";
  PythonZip(zip, script);
  return zip;
}

// What the reference tool extracts from the archive: the members' contents in archive order.
std::string Contents(const std::string& zip) { return RunProgram({"unzip", "-p", zip}).out; }

std::string Contents(const std::vector<std::string>& members) {
  std::string text;
  for (const std::string& name : members) text += Content(name);
  return text;
}

std::vector<std::string> Without(std::vector<std::string> members, const std::vector<std::string>& gone) {
  for (const std::string& name : gone) members.erase(std::find(members.begin(), members.end(), name));
  return members;
}

struct Case {
  const std::vector<std::string>* members;
  std::vector<std::string> names;   // the list file's lines, or the names after -c
  std::vector<std::string> picked;  // the members they select
  int deleteCode, extractCode, viewCode;
};

const Case kCases[] = {
    {&kCaseMembers, {"readme.txt"}, {"readme.txt"}, 0, 0, 0},
    {&kCaseMembers, {"README.TXT"}, {"README.TXT"}, 0, 0, 0},
    {&kCaseMembers, {"OTHER.txt"}, {"other.txt"}, 0, 0, 0},
    {&kCaseMembers, {"Readme.txt"}, {}, 12, 11, 11},                     // two members in another case
    {&kCaseMembers, {"twice.txt"}, {}, 12, 11, 11},                      // duplicate entries
    {&kCaseMembers, {"other.txt", "Readme.txt"}, {"other.txt"}, 1, 1, 1},  // ambiguous beside a match
    {&kControlMembers, {"a?b.txt"}, {}, 12, 11, 11},
    {&kControlMembers, {"a\x02" "b.txt"}, {"a\x02" "b.txt"}, 0, 0, 0},
    {&kControlMembers, {"A\x01" "B.TXT"}, {"a\x01" "b.txt"}, 0, 0, 0},
    {&kControlMembers, {"C?D.TXT"}, {"c\x01" "d.txt"}, 0, 0, 0},         // as printed, in another case
};

std::string ListFile(const TempDir& dir, const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + "\n";
  WriteFile(dir / "list", text);
  return "@" + dir / "list";
}

std::string Describe(const Case& c) {
  std::string text;
  for (const std::string& name : c.names) text += "[" + name + "]";
  return text;
}

void ExpectAmbiguityReported(const Case& c, const RunResult& r) {
  EXPECT_EQ(r.err.find("ambiguous") != std::string::npos, c.deleteCode != 0) << Describe(c) << r.err;
}

TEST(LiteralNames, SelectOneMemberOrNone) {
  TempDir made;
  const std::string caseZip = ReadFile(MakeZip(made, "case.zip", kCaseMembers));
  const std::string controlZip = ReadFile(MakeZip(made, "control.zip", kControlMembers));
  for (const Case& c : kCases) {
    TempDir dir;
    const std::string zip = dir / "names.zip";
    const std::string before = c.members == &kCaseMembers ? caseZip : controlZip;
    WriteFile(zip, before);
    ASSERT_EQ(Contents(zip), Contents(*c.members));

    const RunResult x = Pkunzip({"-o", zip, dir / "out/", ListFile(dir, c.names)});
    EXPECT_EQ(x.code, c.extractCode) << Describe(c) << x.err;
    std::vector<std::string> extracted = c.picked;
    std::sort(extracted.begin(), extracted.end());
    EXPECT_EQ(Tree(dir / "out"), extracted) << Describe(c);
    ExpectAmbiguityReported(c, x);

    std::vector<std::string> viewArgs = {"-c", zip};
    viewArgs.insert(viewArgs.end(), c.names.begin(), c.names.end());
    const RunResult v = Pkunzip(viewArgs);
    EXPECT_EQ(v.code, c.viewCode) << Describe(c) << v.err;
    for (const std::string& member : *c.members) {
      const bool picked = std::find(c.picked.begin(), c.picked.end(), member) != c.picked.end();
      EXPECT_EQ(v.out.find(Content(member)) != std::string::npos, picked) << Describe(c) << " shows " << member;
    }
    ExpectAmbiguityReported(c, v);

    const RunResult d = Pkzip({"-d", zip, ListFile(dir, c.names)});
    EXPECT_EQ(d.code, c.deleteCode) << Describe(c) << d.err;
    EXPECT_EQ(Contents(zip), Contents(Without(*c.members, c.picked))) << Describe(c);
    if (c.picked.empty()) {
      EXPECT_EQ(ReadFile(zip), before) << Describe(c);
    }
    ExpectAmbiguityReported(c, d);
  }
}

}  // namespace
}  // namespace archtest
