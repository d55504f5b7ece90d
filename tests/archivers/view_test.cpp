// pkunzip2 -c: seven header lines, always, then exactly the member's bytes.
#include "fixtures.h"

#include <gtest/gtest.h>

namespace archtest {
namespace {

// Splits merged output into the seven header lines and what follows them.
void SplitHeader(const std::string& out, std::vector<std::string>& header, std::string& rest) {
  // Takes at most seven newline-ended lines. A final piece with no newline is not counted and
  // stays in rest, so a short output gives fewer than seven entries, which the tests catch by
  // checking the size. For example, "a\nb\nc" gives header {"a", "b"} and rest "c". Everything
  // after the last newline taken, including any further newlines, goes to rest unchanged.
  size_t pos = 0;
  header.clear();
  for (int i = 0; i < 7 && pos <= out.size(); ++i) {
    const size_t end = out.find('\n', pos);
    if (end == std::string::npos) break;
    header.push_back(out.substr(pos, end - pos));
    pos = end + 1;
  }
  rest = out.substr(std::min(pos, out.size()));
}

// Merged output puts the header lines and any error message into the one out string, in the order
// they were written. The checks on rest depend on that order.
RunOptions Merged() {
  RunOptions options;
  options.merged = true;
  return options;
}

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(View, SevenHeaderLinesThenTheExactBytes) {
  TempDir dir;
  const std::string zip = PythonSample(dir.path());
  std::string allBytes;
  // Every byte value from 0 to 255, including '\n' and '\0'. Newline bytes in the member must pass
  // through after the header, so rest is compared byte for byte rather than line by line.
  for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
  const std::pair<std::string, std::string> cases[] = {
      {"zeta.bin", Repeat(allBytes, 40)}, {"Text/notes.txt", Repeat("note ", 3000)}, {"alpha.DAT", ""}};
  for (const auto& [member, bytes] : cases) {
    const RunResult r = Pkunzip({"-c", zip, member}, Merged());
    EXPECT_EQ(r.code, 0) << r.out;
    std::vector<std::string> header;
    std::string rest;
    SplitHeader(r.out, header, rest);
    ASSERT_EQ(header.size(), 7u);
    EXPECT_EQ(header[2], "");
    EXPECT_EQ(header[3], "Searching ZIP: " + zip);
    EXPECT_EQ(header[4], "");
    EXPECT_EQ(header[5], "Extracting: " + member);
    EXPECT_EQ(header[6], "");
    EXPECT_EQ(rest, bytes) << member;
  }
}

TEST(View, AMissingMemberStillGetsTheSevenLinesAndCode11) {
  TempDir dir;
  const std::string zip = PythonSample(dir.path());
  // A missing member exits with 11, but the seven header lines still come first, naming the member
  // that was asked for.
  const RunResult r = Pkunzip({"-c", zip, "no/such.txt"}, Merged());
  EXPECT_EQ(r.code, 11);
  std::vector<std::string> header;
  std::string rest;
  SplitHeader(r.out, header, rest);
  ASSERT_EQ(header.size(), 7u);
  EXPECT_EQ(header[5], "Extracting: no/such.txt");
  EXPECT_NE(rest.find("no/such.txt"), std::string::npos);  // the message comes after the header

  // absent.zip is never created, so this case exits with 9. The seven header lines still come
  // first.
  const RunResult missingZip = Pkunzip({"-c", dir / "absent.zip", "x"}, Merged());
  EXPECT_EQ(missingZip.code, 9);
  SplitHeader(missingZip.out, header, rest);
  EXPECT_EQ(header.size(), 7u);
}

TEST(View, TheNameIsALiteralPathExactCaseFirst) {
  TempDir dir;
  const std::string zip = dir / "names.zip";
  PythonZip(zip, R"(
with zipfile.ZipFile(ZIP, 'w') as z:
    z.writestr('*.txt', b'star')
    z.writestr('a.txt', b'a')
    z.writestr('Readme', b'upper')
    z.writestr('README', b'all upper')
)");
  std::vector<std::string> header;
  std::string rest;
  // "*.txt" must match only the member literally named "*.txt", not a.txt as a wildcard would.
  // "README" must pick the all-upper member over "Readme". "a.TXT" has no exact match, so it must
  // fall back to a.txt.
  SplitHeader(Pkunzip({"-c", zip, "*.txt"}, Merged()).out, header, rest);
  EXPECT_EQ(rest, "star");
  SplitHeader(Pkunzip({"-c", zip, "README"}, Merged()).out, header, rest);
  EXPECT_EQ(rest, "all upper");
  SplitHeader(Pkunzip({"-c", zip, "a.TXT"}, Merged()).out, header, rest);
  EXPECT_EQ(rest, "a");
}

TEST(View, ADamagedMemberIsReportedAfterItsData) {
  TempDir dir;
  const std::string zip = dir / "crc.zip";
  // writestr stores without compression by default, so the plain text appears in the file and the
  // replace changes member data only. The stored CRC then no longer matches.
  PythonZip(zip, R"(
with zipfile.ZipFile(ZIP, 'w') as z:
    z.writestr('bad.txt', b'ABCDEFGHIJKLMNOPQRSTUVWXYZ')
data = open(ZIP, 'rb').read().replace(b'KLMNOP', b'klmnop')
open(ZIP, 'wb').write(data)
)");
  const RunResult r = Pkunzip({"-c", zip, "bad.txt"}, Merged());
  // The changed bytes are still written out, and the CRC report comes after them in the merged
  // output. The exit code is 1.
  EXPECT_EQ(r.code, 1);
  std::vector<std::string> header;
  std::string rest;
  SplitHeader(r.out, header, rest);
  EXPECT_EQ(rest.substr(0, 26), "ABCDEFGHIJklmnopQRSTUVWXYZ");
  EXPECT_NE(rest.find("CRC"), std::string::npos);
}

TEST(View, AFullOutputIsDiskFull) {
  TempDir dir;
  const std::string zip = PythonSample(dir.path());
  // Writes to /dev/full fail because the device is full. exec makes the shell's exit code
  // pkunzip2's own. $0 and $1 carry the program path and the ZIP path, so neither needs shell
  // quoting.
  const RunResult r = RunProgram({"sh", "-c", "exec \"$0\" -c \"$1\" zeta.bin > /dev/full", Program("pkunzip2"), zip});
  EXPECT_EQ(r.code, 50) << r.err;
}

}  // namespace
}  // namespace archtest
