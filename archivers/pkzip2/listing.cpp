// The verbose listing: header, rule, one line per member (listrow.h), rule, totals.
// VESKA reads the member lines between the first two lines that begin with " ---", so no other
// line may begin that way and no message may appear between them.
#include "listing.h"

#include "archive.h"
#include "columns.h"
#include "listrow.h"
#include "rowtable.h"
#include "saturate.h"
#include "exitcodes.h"
#include "members.h"
#include "names.h"
#include "report.h"
#include "select.h"
#include "sortorder.h"
#include "zipname.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace pkzip {

namespace {

// One format serves the header, the rules and the totals, and it puts each column where FormatRow
// builds it by hand. For example, "%7s" plus two spaces ends at 8, so the method starts at 9, and
// the name starts at 61.
constexpr const char* kRowFormat = "%7s  %-7s %-6s%5s  %-8s  %-5s  %-8s %-4s %s\n";
// These widths match the ones in listrow.cpp, so an over-wide total is shortened by FitNumber
// exactly as a member row's number is.
constexpr int kLengthWidth = 7;
constexpr int kSizeWidth = 6;

void PrintHeader(const std::string& zipFile) {
  std::printf("Listing ZIP: %s\n\n", arch::DisplayName(zipFile).c_str());
  std::printf(kRowFormat, "Length", "Method", "Size", "Ratio", "Date", "Time", "CRC-32", "Attr", "Name");
  // "%7s" right-aligns "------" to " ------". This rule is therefore the first line that begins
  // with " ---", and it opens the member section.
  std::printf(kRowFormat, "------", "------", "------", " ----", "--------", "-----", "--------", "----", "----");
}

void PrintRow(const ListedRow& row, std::string_view path, std::string& line) {
  FormatRow(row, path, line);
  // The same line buffer is reused for every row, and it is written as it is, with no format
  // parsing per member.
  fwrite_unlocked(line.data(), 1, line.size(), stdout);
}

void PrintTotals(std::uint64_t size, std::uint64_t compSize, size_t count) {
  // This second " ---" rule closes the member section. The totals line after it may follow any
  // message.
  std::printf(kRowFormat, "------", "", "------", " ----", "", "", "", "", "-------");
  const std::string files = std::to_string(count) + (count == 1 ? " file" : " files");
  char ratio[8];
  // The buffer holds the four-wide number, its '%' and the terminator.
  std::snprintf(ratio, sizeof ratio, "%4d%%", CompressionRatio(size, compSize));
  std::printf(kRowFormat, FitNumber(size, kLengthWidth).c_str(), "", FitNumber(compSize, kSizeWidth).c_str(), ratio,
              "", "", "", "", files.c_str());
}

// Prints the message with the ZIP name and turns the failure kind into the exit code.
int Fail(const std::string& zipFile, arch::Failure failure, const std::string& why) {
  arch::Report("cannot list " + arch::DisplayName(zipFile), why);
  return ExitFor(failure);
}

// Archive order with no names: each member is printed as it is read, none is kept.
int StreamListing(arch::ArchiveReader& reader, const std::string& zipFile) {
  // One Member is reused across the loop, so memory stays flat however many members there are.
  arch::Member member;
  std::string why, line;
  std::uint64_t size = 0, compSize = 0;
  for (zip_uint64_t i = 0; i < reader.Count(); ++i) {
    if (arch::Failure f = reader.Next(member, why); f != arch::Failure::None) {
      // Once rows have gone out, the section must be closed with a rule before the error message
      // is printed. When the first read fails (i == 0), no header has been printed, so only the
      // message appears.
      if (i > 0) std::printf(kRowFormat, "------", "", "", "", "", "", "", "", "");  // close the member section first
      return Fail(zipFile, f, why);
    }
    // The header is delayed until a member has been read, so an archive failing at its first
    // member prints no section at all.
    if (i == 0) PrintHeader(zipFile);
    PrintRow(RowOf(member), member.Display(), line);
    // Saturating sums keep the totals from wrapping on archives whose sizes add past 2^64.
    size = arch::AddSaturating(size, member.size);
    compSize = arch::AddSaturating(compSize, member.compSize);
  }
  // An empty archive never enters the loop. This prints its header, so the rule and totals still
  // follow it ("0 files").
  if (reader.Count() == 0) PrintHeader(zipFile);
  PrintTotals(size, compSize, reader.Count());
  return kOk;
}

// Stops at the first failing member and leaves the table partly filled. The caller then discards
// it.
arch::Failure LoadRows(arch::ArchiveReader& reader, RowTable& table, std::string& why) {
  table.Reserve(reader.Count());
  arch::Member member;
  for (zip_uint64_t i = 0; i < reader.Count(); ++i) {
    if (arch::Failure f = reader.Next(member, why); f != arch::Failure::None) return f;
    table.Add(member);
  }
  return arch::Failure::None;
}

// With no names, every member is chosen, in a vector parallel to the table.
arch::Selection Select(const RowTable& table, const arch::NameList& names) {
  if (!names.Empty()) return arch::SelectMembers(table.Names(), names);
  arch::Selection all;
  all.chosen.assign(table.Size(), 1);
  all.count = table.Size();
  return all;
}

int SortedListing(arch::ArchiveReader& reader, const std::string& zipFile, const arch::NameList& names,
                  const Request& request) {
  RowTable table;
  std::string why;
  if (arch::Failure f = LoadRows(reader, table, why); f != arch::Failure::None) return Fail(zipFile, f, why);
  const arch::Selection selection = Select(table, names);
  // Unmatched names are reported before the header, so no message falls between the two rules.
  arch::ReportUnselected(selection, arch::DisplayName(zipFile));
  // Only when names were given does an empty selection end the run. An empty archive listed
  // without names still prints its header and totals.
  if (!names.Empty() && selection.count == 0) return kNothingFound;
  std::vector<size_t> order;
  order.reserve(selection.count);
  // Positions are collected in archive order, so the stable sort keeps ties in archive order.
  for (size_t i = 0; i < table.Size(); ++i)
    if (selection.chosen[i]) order.push_back(i);
  SortMembers(table, request.sort, request.reverse, order);
  PrintHeader(zipFile);
  std::string line;
  std::uint64_t size = 0, compSize = 0;
  for (size_t i : order) {
    PrintRow(table.Row(i), table.Shown(i), line);
    size = arch::AddSaturating(size, table.Row(i).size);
    compSize = arch::AddSaturating(compSize, table.Row(i).compSize);
  }
  PrintTotals(size, compSize, order.size());
  // The listing is printed even when a name was ambiguous, but the exit code still reports it.
  return selection.ambiguous.empty() ? kOk : kBadFileName;
}

}  // namespace

int ListArchive(const Request& request) {
  const std::string zipFile = arch::ResolveZipName(request.zipFile);
  arch::NameList names;
  std::string listFile;
  if (!arch::ReadNameArguments(request.names, names, listFile)) {
    arch::Report("cannot read the list file " + arch::DisplayName(listFile), arch::SystemText(errno));
    return kBadFileName;
  }
  arch::ArchiveReader reader;
  std::string why;
  if (arch::Failure f = reader.Open(zipFile, why); f != arch::Failure::None) return Fail(zipFile, f, why);
  // Only archive order, unreversed and unfiltered, can be printed while reading. Every other
  // request needs all rows in a RowTable first.
  if (request.sort == SortKey::Original && !request.reverse && names.Empty()) return StreamListing(reader, zipFile);
  return SortedListing(reader, zipFile, names, request);
}

}  // namespace pkzip
