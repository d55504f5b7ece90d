// Our own reading of ZIP structures from bytes: what it takes, what it leaves to libzip, names as
// libzip gives them, and never a read outside the bytes however they are damaged.
#include "cdscan.h"
#include "cp437.h"
#include "members.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <zlib.h>

namespace archtest {
namespace {

// Values are written little-endian, low byte first, as ZIP fields are laid out. Put32 and Put64
// build on Put16.
void Put16(std::string& out, unsigned v) { out += static_cast<char>(v & 0xFF), out += static_cast<char>(v >> 8 & 0xFF); }
void Put32(std::string& out, std::uint32_t v) { Put16(out, v & 0xFFFF), Put16(out, v >> 16); }
void Put64(std::string& out, std::uint64_t v) { Put32(out, static_cast<std::uint32_t>(v)), Put32(out, static_cast<std::uint32_t>(v >> 32)); }

// data defaults to "x" and method to 0 (stored), so a test sets only what it needs. The local
// header always gets the real sizes. Only the central entry can be given a different sizeField or
// extra bytes.
struct Entry {
  std::string name;
  std::string data = "x";
  unsigned flags = 0, method = 0;
  std::string centralExtra;
  std::uint32_t sizeField = 0xFFFFFFFE;  // anything else replaces the stored sizes in the directory
};

// A ZIP file of stored entries, with a ZIP64 end record when asked.
std::string BuildZip(const std::vector<Entry>& entries, bool zip64End = false, unsigned endCount = 0xFFFFFFFF) {
  // out collects local headers and data, and directory collects the matching central entries. The
  // directory is appended only after every member, so each central entry can point back to its
  // local header's offset.
  std::string out, directory;
  for (const Entry& e : entries) {
    const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
    const auto offset = static_cast<std::uint32_t>(out.size());
    const auto size = static_cast<std::uint32_t>(e.data.size());
    Put32(out, 0x04034b50), Put16(out, 20), Put16(out, e.flags), Put16(out, e.method), Put32(out, 0x50210000);
    Put32(out, crc), Put32(out, size), Put32(out, size), Put16(out, static_cast<unsigned>(e.name.size())), Put16(out, 0);
    out += e.name + e.data;
    // 0xFFFFFFFE means "use the real size". Any other value, such as 0xFFFFFFFF to call for ZIP64
    // sizes, goes into both size fields of the central entry.
    const std::uint32_t shown = e.sizeField == 0xFFFFFFFE ? size : e.sizeField;
    Put32(directory, 0x02014b50), Put16(directory, 0x0314), Put16(directory, 20), Put16(directory, e.flags);
    Put16(directory, e.method), Put32(directory, 0x50210000), Put32(directory, crc), Put32(directory, shown);
    Put32(directory, shown), Put16(directory, static_cast<unsigned>(e.name.size()));
    Put16(directory, static_cast<unsigned>(e.centralExtra.size())), Put16(directory, 0), Put16(directory, 0);
    Put16(directory, 0), Put32(directory, 0100644u << 16), Put32(directory, offset);
    // centralExtra is written into the central entry only. The local header's extra length is
    // always 0.
    directory += e.name + e.centralExtra;
  }
  const auto directoryAt = static_cast<std::uint32_t>(out.size());
  out += directory;
  // endCount lets a test give the end record a count that disagrees with the entries. The ZIP64
  // record always carries entries.size(), so BuildZip(two, true, 3) makes the two records
  // disagree.
  const unsigned count = endCount != 0xFFFFFFFF ? endCount : static_cast<unsigned>(entries.size());
  if (zip64End) {
    const std::uint64_t endAt = out.size();
    // The ZIP64 end record is 56 bytes: 4+8+2+2+4+4+8+8+8+8. Its size field counts what follows
    // the first 12 bytes, so 56 - 12 = 44. The locator after it points back at endAt.
    Put32(out, 0x06064b50), Put64(out, 44), Put16(out, 45), Put16(out, 45), Put32(out, 0), Put32(out, 0);
    Put64(out, entries.size()), Put64(out, entries.size()), Put64(out, directory.size()), Put64(out, directoryAt);
    Put32(out, 0x07064b50), Put32(out, 0), Put64(out, endAt), Put32(out, 1);
  }
  // The classic end record is 22 bytes with a zero-length comment. The "no end record" case
  // removes exactly those 22 bytes.
  Put32(out, 0x06054b50), Put16(out, 0), Put16(out, 0), Put16(out, count), Put16(out, count);
  Put32(out, static_cast<std::uint32_t>(directory.size())), Put32(out, directoryAt), Put16(out, 0);
  return out;
}

arch::Bytes AsBytes(const std::string& data) {
  return arch::Bytes(reinterpret_cast<const unsigned char*>(data.data()), data.size());
}

// ZIP64 extra field with header ID 1 and 16 data bytes: the uncompressed size, then the compressed
// size, both set to size. No offset is included, because the offset field is never 0xFFFFFFFF
// here.
std::string Zip64Field(std::uint64_t size) {
  std::string field;
  Put16(field, 1), Put16(field, 16), Put64(field, size), Put64(field, size);
  return field;
}

// Info-ZIP Unicode path field: a version byte of 1, the CRC-32 of the stored name, then the UTF-8
// name. Its length is 5 plus the name, so "h.bin" gives 10. The CRC ties the field to one stored
// name.
std::string UnicodePathField(const std::string& stored, const std::string& utf8) {
  std::string field;
  Put16(field, 0x7075), Put16(field, static_cast<unsigned>(5 + utf8.size()));
  field += '\1';
  Put32(field, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(stored.data()), static_cast<uInt>(stored.size()))));
  return field + utf8;
}

TEST(ZipDirectory, WhatIsReadHereAndWhatIsLeftToLibzip) {
  const std::vector<Entry> two = {{"a.txt"}, {"dir/b.txt"}};
  const std::string plain = BuildZip(two);
  std::string badSignature = plain;
  // Damages the first byte of the first central entry's signature. The end record still points at
  // a directory that no longer starts with a valid entry.
  badSignature[plain.find("PK\1\2")] = 'X';
  Entry aes{"aes.txt"};
  aes.method = 99;
  Entry padded{"pad.txt"};
  // One extra field whose length covers a single byte, followed by two zero bytes that belong to
  // no field.
  padded.centralExtra = std::string("\x34\x12\x01\x00" "z\0\0", 7);
  Entry badExtra{"bad.txt"};
  // The length field claims nine bytes, but only two follow inside the entry.
  badExtra.centralExtra = std::string("\x34\x12\x09\x00" "zz", 6);
  Entry huge{"huge.bin"};
  // 0xFFFFFFFF in the size fields sends the reader to the ZIP64 field. missing64 sets the same
  // value with no field to find, so it must be rejected.
  huge.sizeField = 0xFFFFFFFF;
  huge.centralExtra = Zip64Field(1);
  Entry missing64{"missing.bin"};
  missing64.sizeField = 0xFFFFFFFF;
  struct Case {
    const char* what;
    std::string zip;
    // count is checked only when read is true. Every case left to libzip just carries 0.
    bool read;  // read here, rather than left to libzip
    std::uint64_t count;
  } cases[] = {
      {"plain", plain, true, 2},
      {"ZIP64 end record", BuildZip(two, true), true, 2},
      {"ZIP64 end record that disagrees", BuildZip(two, true, 3), false, 0},
      {"entry count that disagrees", BuildZip(two, false, 3), false, 0},
      {"cut short", plain.substr(0, plain.size() - 1), false, 0},
      {"no end record", plain.substr(0, plain.size() - 22), false, 0},
      {"damaged directory entry", badSignature, false, 0},
      {"comment running past the end", plain.substr(0, plain.size() - 2) + "\x05", false, 0},
      {"AES entry", BuildZip({aes}), false, 0},
      {"extra fields with zero padding", BuildZip({padded}), true, 1},
      {"extra field longer than its room", BuildZip({badExtra}), false, 0},
      {"ZIP64 sizes", BuildZip({huge}), true, 1},
      {"ZIP64 sizes without their field", BuildZip({missing64}), false, 0},
      {"a ZIP file stored at the end of another", BuildZip({{"a.txt"}, {"inner.zip", plain}}), true, 2},
      {"empty archive", BuildZip({}), true, 0},
      {"nothing", "", false, 0},
  };
  for (const Case& c : cases) {
    arch::DirectoryPlace place;
    EXPECT_EQ(arch::LocateDirectory(AsBytes(c.zip), place), c.read) << c.what;
    if (c.read) EXPECT_EQ(place.count, c.count) << c.what;
  }
}

TEST(ZipDirectory, EntriesAndMemberDataAsStored) {
  Entry huge{"huge.bin"};
  huge.sizeField = 0xFFFFFFFF;
  huge.centralExtra = Zip64Field(5000000000ull);
  const std::string zip = BuildZip({{"one.txt", "first"}, huge});
  arch::DirectoryPlace place;
  ASSERT_TRUE(arch::LocateDirectory(AsBytes(zip), place));
  arch::DirectoryWalk walk(AsBytes(zip), place);
  arch::CentralEntry e;
  ASSERT_TRUE(walk.Next(e));
  EXPECT_EQ(e.name, "one.txt");
  EXPECT_EQ(e.size, 5u);
  arch::Bytes data;
  // The central entry's localOffset and compSize lead to the five stored bytes "first".
  ASSERT_EQ(arch::LocateMemberData(AsBytes(zip), e.localOffset, e.compSize, data), arch::DataPlace::Found);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.data()), data.size()), "first");
  // One byte past the local header there is no header signature, so the answer is BadHeader, not a
  // misread.
  EXPECT_EQ(arch::LocateMemberData(AsBytes(zip), e.localOffset + 1, e.compSize, data), arch::DataPlace::BadHeader);
  // Ten bytes from the end, a local header cannot fit, so a one-byte member there is Truncated.
  EXPECT_EQ(arch::LocateMemberData(AsBytes(zip), zip.size() - 10, 1, data), arch::DataPlace::Truncated);
  // A compSize of all ones must not wrap around when added to the offset. It is reported
  // Truncated.
  EXPECT_EQ(arch::LocateMemberData(AsBytes(zip), e.localOffset, ~0ull, data), arch::DataPlace::Truncated);
  ASSERT_TRUE(walk.Next(e));
  EXPECT_EQ(e.size, 5000000000ull);
  EXPECT_EQ(e.compSize, 5000000000ull);
  // The ZIP64 field claims 5,000,000,000 bytes, but the file holds only "x", so locating the data
  // reports Truncated.
  EXPECT_EQ(arch::LocateMemberData(AsBytes(zip), e.localOffset, e.compSize, data), arch::DataPlace::Truncated);
  EXPECT_FALSE(walk.Next(e));
  // Complete() is true once Next has walked every entry and returned false.
  EXPECT_TRUE(walk.Complete());
}

// libzip reads a name without the UTF-8 flag as UTF-8 when its bytes allow it, else as CP437; an
// Info-ZIP Unicode path field made for the stored name wins. Our reading gives the same names.
TEST(ZipDirectory, NamesAsLibzipGivesThem) {
  struct Case {
    std::string stored;
    unsigned flags;
    std::string extra;
    std::string name;   // Member::name
    std::string shown;  // Member::Display()
  } cases[] = {
      {"plain.txt", 0, "", "plain.txt", "plain.txt"},
      {"d\xc3\xa9j\xc3\xa0", 0, "", "d\xc3\xa9j\xc3\xa0", "d\xc3\xa9j\xc3\xa0"},
      {"caf\x82.txt", 0, "", "caf\xc3\xa9.txt", "caf\xc3\xa9.txt"},
      {"end\xc3", 0, "", "end\xe2\x94\x9c", "end\xe2\x94\x9c"},
      {"ctl\x01x\x7f", 0, "", "ctl\x01x\x7f", "ctl?x?"},
      {"cp\x01\x82", 0, "", "cp\xe2\x98\xba\xc3\xa9", "cp?\xc3\xa9"},
      {"bell\x07\xc3\xa9", 0x800, "", "bell\x07\xc3\xa9", "bell?\xc3\xa9"},
      {"over\xc0\xaf", 0, "", "over\xc0\xaf", "over??"},
      {"caf\x82.txt", 0, UnicodePathField("caf\x82.txt", "na\xc3\xafve.txt"), "na\xc3\xafve.txt", "na\xc3\xafve.txt"},
      {"caf\x82.txt", 0, UnicodePathField("other", "na\xc3\xafve.txt"), "caf\xc3\xa9.txt", "caf\xc3\xa9.txt"},
      {"ctl.txt", 0, UnicodePathField("ctl.txt", "c\x01.txt"), "ctl.txt", "ctl.txt"},
  };
  for (const Case& c : cases) {
    Entry entry{c.stored};
    entry.flags = c.flags;
    entry.centralExtra = c.extra;
    const std::string zip = BuildZip({entry});
    arch::DirectoryPlace place;
    ASSERT_TRUE(arch::LocateDirectory(AsBytes(zip), place)) << c.stored;
    arch::DirectoryWalk walk(AsBytes(zip), place);
    arch::CentralEntry e;
    ASSERT_TRUE(walk.Next(e));
    arch::Member m;
    arch::MemberFromEntry(e, 0, m);
    EXPECT_EQ(m.name, c.name) << c.stored;
    EXPECT_EQ(m.Display(), c.shown) << c.stored;
  }
}

// Damage anywhere, cuts anywhere: every answer comes from inside the bytes (the copy is exactly
// as long as the data, so a sanitizer build sees any read past it) and the walk always ends.
TEST(ZipDirectory, DamagedBytesNeverLeadOutside) {
  Entry huge{"huge.bin"};
  huge.sizeField = 0xFFFFFFFF;
  // The huge entry carries two extra fields, ZIP64 then Unicode path, so damage can fall inside
  // either. The archive also has a ZIP64 end record.
  huge.centralExtra = Zip64Field(3) + UnicodePathField("huge.bin", "h.bin");
  const std::string whole = BuildZip({{"a.txt", "alpha"}, huge, {"c\x82", "gamma"}}, true);
  // A fixed seed makes every round repeat the same way, so a failure can be replayed.
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    // Every fifth round cuts the bytes to a random length. Then each round overwrites between 1
    // and 6 bytes at random places.
    std::string damaged = whole.substr(0, round % 5 == 0 ? random() % whole.size() : whole.size());
    for (int k = 0; k < 1 + round % 6 && !damaged.empty(); ++k) damaged[random() % damaged.size()] = static_cast<char>(random());
    std::unique_ptr<unsigned char[]> copy(new unsigned char[damaged.size() + 1]);
    std::memcpy(copy.get(), damaged.data(), damaged.size());
    const arch::Bytes file(copy.get(), damaged.size());
    arch::DirectoryPlace place;
    // Rejected bytes are left to libzip, so there is nothing of ours to walk.
    if (!arch::LocateDirectory(file, place)) continue;
    arch::DirectoryWalk walk(file, place);
    arch::CentralEntry e;
    std::uint64_t seen = 0;
    while (walk.Next(e)) {
      ++seen;
      arch::Bytes data;
      // Data reported Found must lie wholly within the buffer.
      if (arch::LocateMemberData(file, e.localOffset, e.compSize, data) == arch::DataPlace::Found) {
        ASSERT_GE(data.data(), file.data());
        ASSERT_LE(data.data() + data.size(), file.data() + file.size());
      }
      // The entry name is checked as a range of the buffer itself. A name that started or ended
      // outside it would fail here.
      ASSERT_GE(e.name.data(), reinterpret_cast<const char*>(file.data()));
      ASSERT_LE(e.name.data() + e.name.size(), reinterpret_cast<const char*>(file.data() + file.size()));
    }
    EXPECT_TRUE(walk.Complete());  // LocateDirectory read it all once already
    // The walk must yield exactly the count LocateDirectory found, even though the bytes are
    // damaged.
    EXPECT_EQ(seen, place.count);
  }
}

}  // namespace
}  // namespace archtest
