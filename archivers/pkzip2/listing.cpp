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
constexpr int kYearModulo = 100;

void PrintHeader(const std::string& zipFile) {
  std::printf("Listing ZIP: %s\n\n", arch::DisplayName(zipFile).c_str());
  std::printf(kRowFormat, "Length", "Method", "Size", "Ratio", "Date", "Time", "CRC-32", "Attr", "Name");
  std::printf(kRowFormat, "------", "------", "------", " ----", "--------", "-----", "--------", "----", "----");
}

std::string Attributes(const arch::Member& member) {
  std::string text = "----";
  text[0] = member.directory ? 'd' : member.symlink ? 'l' : '-';
  text[1] = member.readOnly ? 'r' : 'w';
  text[2] = (member.mode & 0111) != 0 && !member.directory ? 'x' : '-';
  text[3] = member.encrypted ? 'e' : '-';
  return text;
}

void PrintMember(const arch::Member& member) {
  const arch::DosFields t = arch::SplitDosTime(member.dosTime);
  char line[128];
  std::snprintf(line, sizeof line, "%7s  %-7s %6s%4d%%  %02u-%02u-%02u  %02u:%02u  %08x %-4s ",
                FitNumber(member.size, kLengthWidth).c_str(), arch::MethodName(member).c_str(),
                FitNumber(member.compSize, kSizeWidth).c_str(), CompressionRatio(member.size, member.compSize),
                t.month, t.day, t.year % kYearModulo, t.hour, t.minute, member.crc, Attributes(member).c_str());
  std::fputs(line, stdout);
  std::fputs(member.display.c_str(), stdout);
  std::fputc('\n', stdout);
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
  if (arch::Failure f = arch::OpenArchive(zipFile, ZIP_RDONLY, archive.Get(), why); f != arch::Failure::None)
    return Fail(zipFile, f, why);
  std::vector<arch::Member> members;
  if (arch::Failure f = arch::LoadMembers(archive.Get(), zipFile, members, why); f != arch::Failure::None)
    return Fail(zipFile, f, why);
  const arch::Selection selection = arch::SelectMembers(arch::DisplayPaths(members), names);
  for (const std::string& name : selection.unmatched)
    arch::Report(arch::DisplayName(name), "no such member in " + arch::DisplayName(zipFile));
  if (!names.Empty() && selection.count == 0) return kNothingFound;

  std::vector<size_t> order;
  order.reserve(selection.count);
  for (size_t i = 0; i < members.size(); ++i)
    if (selection.chosen[i]) order.push_back(i);
  SortMembers(members, request.sort, request.reverse, order);

  PrintHeader(zipFile);
  std::uint64_t size = 0, compSize = 0;
  for (size_t i : order) {
    PrintMember(members[i]);
    size += members[i].size;
    compSize += members[i].compSize;
  }
  PrintTotals(size, compSize, order.size());
  return kOk;
}

}  // namespace pkzip
