// pkzip2 -v: the column layout, totals, every sort order, names that need care, big archives.
#include "fixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace archtest {
namespace {

// One member as Python's zipfile reads it, with the date as MM-DD-YY, the time as HH:MM and the
// CRC as eight lowercase hex digits. These are the exact texts the listing's columns must hold.
struct Reference {
  std::string name;
  unsigned long long size, compSize;
  std::string date, time, crc;
};

// What Python's zipfile reads from the archive, in central directory order.
std::vector<Reference> ReadWithPython(const std::string& zip) {
  // The script prints tab-separated fields with the name last. A member stored at 2020-02-29 12:30
  // therefore gives "02-29-20" and "12:30".
  const RunResult r = RunProgram({"python3", "-c", R"(
import zipfile, sys
for i in zipfile.ZipFile(sys.argv[1]).infolist():
    y, mo, d, h, mi, s = i.date_time
    print('%d\t%d\t%02d-%02d-%02d\t%02d:%02d\t%08x\t%s' % (i.file_size, i.compress_size, mo, d, y % 100, h, mi, i.CRC, i.filename))
)", zip});
  EXPECT_EQ(r.code, 0) << r.err;
  std::vector<Reference> refs;
  for (const std::string& line : Lines(r.out)) {
    std::istringstream in(line);
    Reference ref;
    in >> ref.size >> ref.compSize >> ref.date >> ref.time >> ref.crc;
    // Skips the single tab after the CRC, so getline takes the whole rest of the line as the name,
    // spaces included.
    in.get();
    std::getline(in, ref.name);
    refs.push_back(ref);
  }
  return refs;
}

// Paths in listing order, used to compare whole orderings at once.
std::vector<std::string> Paths(const std::string& listing) {
  std::vector<std::string> paths;
  for (const std::string& line : MemberLines(listing)) paths.push_back(PathColumn(line));
  return paths;
}

// -vo lists members in central directory order, the same order infolist gives. That lets rows pair
// with references by index.
void ExpectColumnsMatch(const std::string& zip) {
  const RunResult r = Pkzip({"-vo", zip});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<std::string> lines = MemberLines(r.out);
  const std::vector<Reference> refs = ReadWithPython(zip);
  ASSERT_EQ(lines.size(), refs.size()) << r.out;
  for (size_t i = 0; i < refs.size(); ++i) {
    const std::string& line = lines[i];
    // Fixed column offsets: size in 0-6, compressed size in 17-22, a percent sign at 27, date at
    // 30, time at 40, CRC at 47. stoull skips the leading blanks that right-align the numbers.
    EXPECT_EQ(std::stoull(line.substr(0, 7)), refs[i].size) << line;
    EXPECT_EQ(std::stoull(line.substr(17, 6)), refs[i].compSize) << line;
    // Only the position of the percent sign is checked, not the ratio before it.
    EXPECT_EQ(line.substr(27, 1), "%") << line;
    EXPECT_EQ(line.substr(30, 8), refs[i].date) << line;
    EXPECT_EQ(line.substr(40, 5), refs[i].time) << line;
    EXPECT_EQ(line.substr(47, 8), refs[i].crc) << line;
    EXPECT_EQ(PathColumn(line), refs[i].name) << line;
  }
}

TEST(Listing, ColumnsOfAnInfoZipArchiveMatchWhatPythonReads) {
  TempDir dir;
  MakeSampleTree(dir / "tree");
  ExpectColumnsMatch(InfoZip(dir / "tree", "../info.zip", {"."}));
}

TEST(Listing, ColumnsOfAPythonArchiveWithMethodsAndAttributes) {
  TempDir dir;
  const std::string zip = PythonSample(dir.path());
  const RunResult r = Pkzip({"-vo", zip});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<std::string> lines = MemberLines(r.out);
  ASSERT_EQ(lines.size(), 5u) << r.out;
  // The method column starts at 9 and the attribute column at 56.
  EXPECT_EQ(lines[0].substr(9, 7), "Stored ");
  EXPECT_EQ(lines[0].substr(56, 4), "dw--");
  EXPECT_EQ(lines[1].substr(9, 7), "DeflatN");
  EXPECT_EQ(lines[1].substr(56, 4), "-w--");
  EXPECT_EQ(PathColumn(lines[4]), "caf\xc3\xa9.txt");  // CP437 0x82 comes out as UTF-8
  EXPECT_EQ(lines[4].substr(30, 15), "02-29-20  12:30");
}

TEST(Listing, RuleLinesHeaderAndTotals) {
  TempDir dir;
  const std::string zip = PythonSample(dir.path());
  const RunResult r = Pkzip({"-vo", zip});
  int rules = 0;
  // A rule line starts with " ---". The comparison yields true for each one, so the sum counts
  // them; exactly two are expected.
  for (const std::string& line : Lines(r.out)) rules += line.compare(0, 4, " ---") == 0;
  EXPECT_EQ(rules, 2) << r.out;
  const std::vector<std::string> all = Lines(r.out);
  const std::string totals = all.back();
  // The first column of the last line is the sum of all member sizes: 15000 + 10240 + 6 = 25246.
  EXPECT_EQ(std::stoull(totals.substr(0, 7)), 15000u + 10240u + 6u);
  // In the totals row the path column holds the member count.
  EXPECT_EQ(PathColumn(totals), "5 files");
  EXPECT_EQ(totals.substr(27, 1), "%");
}

struct SortCase {
  const char* switchText;
  std::vector<std::string> order;
};

TEST(Listing, EverySortOrder) {
  TempDir dir;
  const std::string zip = PythonSample(dir.path());
  const std::string cafe = "caf\xc3\xa9.txt";
  // Each r switch gives the exact reverse of its plain order. -vn compares names without regard to
  // case: alpha, café, Text, zeta.
  const SortCase cases[] = {
      {"-vo", {"Text/", "Text/notes.txt", "zeta.bin", "alpha.DAT", cafe}},
      {"-v", {"Text/", "Text/notes.txt", "zeta.bin", "alpha.DAT", cafe}},
      {"-vn", {"alpha.DAT", cafe, "Text/", "Text/notes.txt", "zeta.bin"}},
      {"-vrn", {"zeta.bin", "Text/notes.txt", "Text/", cafe, "alpha.DAT"}},
      {"-ve", {"Text/", "zeta.bin", "alpha.DAT", cafe, "Text/notes.txt"}},
      {"-vd", {"zeta.bin", cafe, "Text/", "Text/notes.txt", "alpha.DAT"}},
      {"-vrd", {"alpha.DAT", "Text/notes.txt", "Text/", cafe, "zeta.bin"}},
      {"-vs", {"Text/", "alpha.DAT", cafe, "zeta.bin", "Text/notes.txt"}},
      {"-vrs", {"Text/notes.txt", "zeta.bin", cafe, "Text/", "alpha.DAT"}},
  };
  for (const SortCase& c : cases) {
    // ASSERT stops the whole test at the first switch that fails, so the error output belongs to
    // that switch.
    const RunResult r = Pkzip({c.switchText, zip});
    ASSERT_EQ(r.code, 0) << c.switchText << r.err;
    EXPECT_EQ(Paths(r.out), c.order) << c.switchText;
  }
}

TEST(Listing, ControlCharactersInNamesListSafely) {
  TempDir dir;
  const std::string zip = dir / "ctl.zip";
  // Python flags the non-ASCII names as UTF-8 (libzip alone refuses a whole archive with such a
  // name holding a C0 control), leaves the ASCII ones unflagged, and "gX" becomes a CP437 name
  // with a control byte and an e-acute (0x82).
  PythonZip(zip, R"(
with zipfile.ZipFile(ZIP, 'w') as z:
    z.writestr('line\nbreak.txt', b'1')
    z.writestr('tab\there\r.txt', b'2')
    z.writestr('next\u0085line\u00e9.txt', b'3')
    z.writestr('esc\x1b[2J.txt', b'4')
    z.writestr('bell\x07\u00e9.txt', b'5')
    z.writestr('g\x01X.txt', b'6')
data = open(ZIP, 'rb').read().replace(b'g\x01X.txt', b'g\x01\x82.txt')
open(ZIP, 'wb').write(data)
)");
  // Every control byte, C0 or U+0085, is shown as '?'. The CP437 byte 0x82 is shown as UTF-8
  // e-acute.
  const std::vector<std::string> shown{"line?break.txt", "tab?here?.txt", "next?line\xc3\xa9.txt",
                                       "esc?[2J.txt",    "bell?\xc3\xa9.txt", "g?\xc3\xa9.txt"};
  const RunResult r = Pkzip({"-vo", zip});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Paths(r.out), shown);
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(r.out.find('\x07'), std::string::npos);
  // A fixed count of 14 proves that the newline and carriage return inside names add no lines.
  EXPECT_EQ(Lines(r.out).size(), 14u);

  // The name after -c is the listed one; extraction keeps the stored name.
  const RunResult view = Pkunzip({"-c", zip, "bell?\xc3\xa9.txt"});
  EXPECT_EQ(view.code, 0) << view.err;
  // Only the last byte is checked, since the output may hold more text before the member's
  // content.
  EXPECT_EQ(view.out.substr(view.out.size() - 1), "5");
  // With -o, the patterns extract into out/ under the stored names, raw control bytes included.
  const RunResult x = Pkunzip({"-o", zip, dir / "out/", "esc*", "bell*"});
  EXPECT_EQ(x.code, 0) << x.err;
  EXPECT_EQ(ReadFile(dir / "out/esc\x1b[2J.txt"), "4");
  EXPECT_EQ(ReadFile(dir / "out/bell\x07\xc3\xa9.txt"), "5");
}

TEST(Listing, BigNumbersShowInUnitsWithoutMovingColumns) {
  TempDir dir;
  const std::string zip = dir / "big.zip";
  PythonZip(zip, R"(
with zipfile.ZipFile(ZIP, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('zeros.bin', bytes(12000000))
)");
  const RunResult r = Pkzip({"-vo", zip});
  const std::vector<std::string> lines = MemberLines(r.out);
  ASSERT_EQ(lines.size(), 1u) << r.out;
  // 12,000,000 / 1024 = 11718.75, shown as 11719K in the same seven characters, so the percent
  // sign stays at 27.
  EXPECT_EQ(lines[0].substr(0, 7), " 11719K");
  EXPECT_EQ(lines[0].substr(27, 1), "%");
  EXPECT_EQ(PathColumn(lines[0]), "zeros.bin");
  // The totals row uses the same units.
  EXPECT_EQ(Lines(r.out).back().substr(0, 7), " 11719K");
}

// Sizes a hostile central directory states (2^64 - 1 and 2) sum to the largest total, not to 1.
TEST(Listing, TotalsOfHostileSizesDoNotWrap) {
  TempDir dir;
  const std::string zip = dir / "wrap.zip";
  // Each entry puts 0xFFFFFFFF in both classic size fields. A ZIP64 extra field (id 1, 16 bytes)
  // then holds the stated size and a compressed size of 0.
  PythonZip(zip, R"(
import struct
out, central = bytearray(), bytearray()
for name, size in [(b'huge.bin', 2**64 - 1), (b'two.bin', 2)]:
    offset = len(out)
    extra = struct.pack('<HHQQ', 1, 16, size, 0)
    out += struct.pack('<IHHHHHIIIHH', 0x04034b50, 45, 0, 0, 0, 0x21, 0, 0xFFFFFFFF, 0xFFFFFFFF, len(name),
                       len(extra)) + name + extra
    central += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 45, 45, 0, 0, 0, 0x21, 0, 0xFFFFFFFF, 0xFFFFFFFF,
                           len(name), len(extra), 0, 0, 0, 0, offset) + name + extra
start = len(out)
out += central + struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 2, 2, len(central), start, 0)
open(ZIP, 'wb').write(out)
)");
  for (const char* order : {"-vo", "-vn"}) {  // archive order streams, a sort keeps the rows
    const RunResult r = Pkzip({order, zip});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(MemberLines(r.out).size(), 2u) << r.out;
    // In 64 bits the sum 2^64 - 1 + 2 wraps to 1. Held at the largest value instead, it shows as
    // 2^64 / 2^50 = 16384P.
    EXPECT_EQ(Lines(r.out).back().substr(0, 7), " 16384P") << order << "\n" << r.out;
  }
}

TEST(Listing, Zip64Archives) {
  TempDir dir;
  WriteFile(dir / "input.txt", std::string(5000, 'z'));
  // -fz forces ZIP64 records. Read from standard input, the member is stored under the name "-".
  const RunResult made = RunProgram({"sh", "-c", "zip -q -fz forced.zip - < input.txt"}, RunOptions{dir.path()});
  ASSERT_EQ(made.code, 0) << made.err;
  ExpectColumnsMatch(dir / "forced.zip");
  // "-" here is the member name, and its 5000 bytes end the output.
  const RunResult shown = Pkunzip({"-c", dir / "forced.zip", "-"});
  EXPECT_EQ(shown.code, 0) << shown.err;
  EXPECT_EQ(shown.out.substr(shown.out.size() - 5000), std::string(5000, 'z'));

  const std::string many = dir / "many.zip";  // more members than the classic end record holds
  PythonZip(many, R"(
with zipfile.ZipFile(ZIP, 'w') as z:
    for i in range(70000):
        z.writestr('m/%05d' % i, b'')
)");
  const RunResult r = Pkzip({"-vo", many});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<std::string> lines = MemberLines(r.out);
  // 70000 exceeds 65535, the largest count the classic end record's 16-bit fields hold.
  ASSERT_EQ(lines.size(), 70000u);
  // The names are zero-padded, so archive order and numeric order agree and m/69999 comes last.
  EXPECT_EQ(PathColumn(lines[69999]), "m/69999");
  EXPECT_EQ(PathColumn(Lines(r.out).back()), "70000 files");
}

TEST(Listing, NamesNarrowTheListingAndMessagesStayOutOfTheMemberSection) {
  TempDir dir;
  const std::string zip = PythonSample(dir.path());
  RunOptions merged;
  // Standard error goes into r.out, so the test can show that the message about "nothing*" reaches
  // the output but no member row.
  merged.merged = true;
  const RunResult r = Pkzip({"-vo", zip, "*.TXT", "nothing*"}, merged);
  ASSERT_EQ(r.code, 0) << r.out;
  // The pattern *.TXT matches lowercase .txt names as well.
  EXPECT_EQ(Paths(r.out), (std::vector<std::string>{"Text/notes.txt", "caf\xc3\xa9.txt"}));
  EXPECT_NE(r.out.find("nothing*"), std::string::npos);
  // Code 12 when no name matches any member; one match among several names still gives 0.
  EXPECT_EQ(Pkzip({"-vo", zip, "nothing*"}).code, 12);
}

TEST(Listing, AnEmptyArchiveListsNoMembers) {
  TempDir dir;
  const std::string zip = dir / "empty.zip";
  // The end-of-central-directory signature followed by 18 zero bytes: a 22-byte end record stating
  // zero entries.
  WriteFile(zip, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  const RunResult r = Pkzip({"-vo", zip});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(MemberLines(r.out).empty());
  EXPECT_EQ(PathColumn(Lines(r.out).back()), "0 files");
}

}  // namespace
}  // namespace archtest
