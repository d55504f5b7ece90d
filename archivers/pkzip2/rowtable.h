// The members of a sorted listing, kept compact: a million of them fit in well under 100 MB.
#pragma once

#include "listrow.h"
#include "match.h"

#include <string>
#include <string_view>
#include <vector>

namespace pkzip {

class RowTable {
 public:
  void Reserve(std::size_t members);
  void Add(const arch::Member& member);
  std::size_t Size() const { return entries_.size(); }
  const ListedRow& Row(std::size_t i) const { return entries_[i].row; }
  std::string_view Stored(std::size_t i) const;
  std::string_view Shown(std::size_t i) const;  // the path as printed
  // Stored and printed names for selecting by name; views into the table, which must not grow.
  arch::MemberNames Names() const;

 private:
  struct Entry {
    ListedRow row;
    std::uint64_t nameAt = 0;  // in text_: the stored name, then the printed one when it differs
    std::uint32_t storedLength = 0, shownLength = 0;
    bool shownDiffers = false;
  };
  std::vector<Entry> entries_;
  std::string text_;
};

}  // namespace pkzip
