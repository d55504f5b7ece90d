// One member line of the verbose listing, built by hand: a listing of 100,000 members is mostly this.
//
// Columns (from 0): length 0-6, method 9-15, compressed size 17-22, ratio and '%' 23-27,
// date mm-dd-yy 30-37, time hh:mm 40-44, CRC-32 47-54, attributes 56-59, path from 61.
#pragma once

#include "members.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pkzip {

// What a member line shows besides the path; small enough to keep for a million members.
struct ListedRow {
  std::uint64_t size = 0, compSize = 0;
  std::uint32_t crc = 0, dosTime = 0;
  std::uint16_t method = 0, flags = 0;
  char attributes[4] = {'-', '-', '-', '-'};
};

ListedRow RowOf(const arch::Member& member);

// Replaces line with the member line of row and path, ending with a line feed.
void FormatRow(const ListedRow& row, std::string_view path, std::string& line);

}  // namespace pkzip
