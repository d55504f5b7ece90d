// The verbose listing: header, rule, one line per member, rule, totals.
//
// Columns (from 0): length 0-6, method 9-15, compressed size 17-22, ratio and '%' 23-27,
// date mm-dd-yy 30-37, time hh:mm 40-44, CRC-32 47-54, attributes 56-59, path from 61.
// VESKA reads the member lines between the first two lines that begin with " ---", so no other
// line may begin that way and no message may appear between them.
#include "listing.h"

#include "archive.h"
#include "columns.h"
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

constexpr const char* kRowFormat = "%7s  %-7s %-6s%5s  %-8s  %-5s  %-8s %-4s %s\n";
constexpr int kLengthWidth = 7;
constexpr int kSizeWidth = 6;
constexpr size_t kMethodWidth = 7;
constexpr size_t kRatioWidth = 5;  // with its '%' 
constexpr int kYearModulo = 100;

void PrintHeader(const std::string& zipFile) {
  std::printf("Listing ZIP: %s\n\n", arch::DisplayName(zipFile).c_str());
  std::printf(kRowFormat, "Length", "Method", "Size", "Ratio", "Date", "Time", "CRC-32", "Attr", "Name");
  std::printf(kRowFormat, "------", "------", "------", " ----", "--------", "-----", "--------", "----", "----");
}

void AppendPadded(std::string& line, std::string_view text, size_t width) {
  line.append(text);
  if (text.size() < width) line.append(width - text.size(), ' ');
}

void AppendTwoDigits(std::string& line, unsigned value) {
  line += static_cast<char>('0' + value / 10 % 10);
  line += static_cast<char>('0' + value % 10);
}

void AppendHex(std::string& line, std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int shift = 28; shift >= 0; shift -= 4) line += kDigits[(value >> shift) & 0xF];
}

void AppendAttributes(std::string& line, const arch::Member& member) {
  line += member.directory ? 'd' : member.symlink ? 'l' : '-';
  line += member.readOnly ? 'r' : 'w';
  line += (member.mode & 0111) != 0 && !member.directory ? 'x' : '-';
  line += member.encrypted ? 'e' : '-';
}

// Built by hand rather than with printf: a listing of 100,000 members is mostly this function.
void PrintMember(const arch::Member& member, std::string& line) {
  const arch::DosFields t = arch::SplitDosTime(member.dosTime);
  line.clear();
  line += FitNumber(member.size, kLengthWidth);
  line += "  ";
  AppendPadded(line, arch::MethodName(member), kMethodWidth);
  line += ' ';
  line += FitNumber(member.compSize, kSizeWidth);
  const std::string ratio = std::to_string(CompressionRatio(member.size, member.compSize));
  line.append(kRatioWidth - 1 - ratio.size(), ' ');
  line += ratio;
  line += "%  ";
  AppendTwoDigits(line, t.month);
  line += '-';
  AppendTwoDigits(line, t.day);
  line += '-';
  AppendTwoDigits(line, t.year % kYearModulo);
  line += "  ";
  AppendTwoDigits(line, t.hour);
  line += ':';
  AppendTwoDigits(line, t.minute);
  line += "  ";
  AppendHex(line, member.crc);
  line += ' ';
  AppendAttributes(line, member);
  line += ' ';
  line += member.Display();
  line += '\n';
  fwrite_unlocked(line.data(), 1, line.size(), stdout);
}

void PrintTotals(std::uint64_t size, std::uint64_t compSize, size_t count) {
  std::printf(kRowFormat, "------", "", "------", " ----", "", "", "", "", "-------");
  const std::string files = std::to_string(count) + (count == 1 ? " file" : " files");
  char ratio[8];
  std::snprintf(ratio, sizeof ratio, "%4d%%", CompressionRatio(size, compSize));
  std::printf(kRowFormat, FitNumber(size, kLengthWidth).c_str(), "", FitNumber(compSize, kSizeWidth).c_str(), ratio,
              "", "", "", "", files.c_str());
}

int Fail(const std::string& zipFile, arch::Failure failure, const std::string& why) {
  arch::Report("cannot list " + arch::DisplayName(zipFile), why);
  return ExitFor(failure);
}

// Archive order with no names: each member is printed as it is read, none is kept.
int StreamListing(zip_t* za, const std::string& zipFile) {
  const arch::MemberReader reader(za, zipFile);
  arch::Member member;
  std::string why, line;
  std::uint64_t size = 0, compSize = 0;
  for (zip_uint64_t i = 0; i < reader.Count(); ++i) {
    if (arch::Failure f = reader.Read(i, member, why); f != arch::Failure::None) {
      if (i > 0) std::printf(kRowFormat, "------", "", "", "", "", "", "", "", "");  // close the member section first
      return Fail(zipFile, f, why);
    }
    if (i == 0) PrintHeader(zipFile);
    PrintMember(member, line);
    size += member.size;
    compSize += member.compSize;
  }
  if (reader.Count() == 0) PrintHeader(zipFile);
  PrintTotals(size, compSize, reader.Count());
  return kOk;
}

int SortedListing(zip_t* za, const std::string& zipFile, const arch::NameList& names, const Request& request) {
  std::vector<arch::Member> members;
  std::string why;
  if (arch::Failure f = arch::LoadMembers(za, zipFile, members, why); f != arch::Failure::None)
    return Fail(zipFile, f, why);
  const arch::Selection selection = arch::SelectMembers(arch::NamesOf(members), names);
  arch::ReportUnselected(selection, arch::DisplayName(zipFile));
  if (!names.Empty() && selection.count == 0) return kNothingFound;
  std::vector<size_t> order;
  order.reserve(selection.count);
  for (size_t i = 0; i < members.size(); ++i)
    if (selection.chosen[i]) order.push_back(i);
  SortMembers(members, request.sort, request.reverse, order);
  PrintHeader(zipFile);
  std::string line;
  std::uint64_t size = 0, compSize = 0;
  for (size_t i : order) {
    PrintMember(members[i], line);
    size += members[i].size;
    compSize += members[i].compSize;
  }
  PrintTotals(size, compSize, order.size());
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
  arch::ArchiveHandle archive;
  std::string why;
  if (arch::Failure f = arch::OpenArchiveForReading(zipFile, archive, why); f != arch::Failure::None)
    return Fail(zipFile, f, why);
  if (request.sort == SortKey::Original && !request.reverse && names.Empty())
    return StreamListing(archive.Get(), zipFile);
  return SortedListing(archive.Get(), zipFile, names, request);
}

}  // namespace pkzip
