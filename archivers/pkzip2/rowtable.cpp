// Compact storage of listed members.
#include "rowtable.h"

namespace pkzip {

namespace {
// This is only a reserve estimate. Longer names just make text_ grow.
constexpr std::size_t kTypicalNameLength = 24;
}  // namespace

void RowTable::Reserve(std::size_t members) {
  entries_.reserve(members);
  text_.reserve(members * kTypicalNameLength);
}

void RowTable::Add(const arch::Member& member) {
  Entry entry;
  entry.row = RowOf(member);
  // Each entry's text starts at the current end of text_, so offsets grow in the order members are
  // added.
  entry.nameAt = text_.size();
  entry.storedLength = static_cast<std::uint32_t>(member.name.size());
  entry.shownLength = static_cast<std::uint32_t>(member.Display().size());
  // Identity, not content, decides this: when Display() returns the name object itself, the
  // printed name is not stored a second time.
  entry.shownDiffers = &member.Display() != &member.name;
  text_ += member.name;
  if (entry.shownDiffers) text_ += member.Display();
  entries_.push_back(entry);
}

std::string_view RowTable::Stored(std::size_t i) const {
  // The view is valid only until text_ grows again. For example, Names() must not be held across
  // an Add.
  return std::string_view(text_).substr(entries_[i].nameAt, entries_[i].storedLength);
}

std::string_view RowTable::Shown(std::size_t i) const {
  const Entry& e = entries_[i];
  // When the names differ, the printed text follows the stored one. Otherwise both views cover the
  // same bytes.
  return std::string_view(text_).substr(e.nameAt + (e.shownDiffers ? e.storedLength : 0), e.shownLength);
}

// Two parallel vectors of views, index i for member i, built from the table's single text buffer.
arch::MemberNames RowTable::Names() const {
  arch::MemberNames names;
  names.stored.reserve(Size());
  names.shown.reserve(Size());
  for (std::size_t i = 0; i < Size(); ++i) {
    names.stored.push_back(Stored(i));
    names.shown.push_back(Shown(i));
  }
  return names;
}

}  // namespace pkzip
