// The lines of a list box: texts it was given, kept as UTF-8, or lines its owner makes on demand.
#include "win_listlines.h"

#include <cstring>

namespace pm {

// With no source the stored string is returned. Otherwise the owner's function fills made_, whose
// first byte is cleared beforehand so that a callback writing nothing yields an empty line. The
// last byte is forced to zero so that strlen stops inside the buffer even when the callback fills
// all of it.
std::string_view ListLines::text(LONG i)
{
    if (!source_) return stored_[(size_t)i];
    made_[0] = '\0';
    source_(i, made_, MadeLineBytes, context_);
    made_[MadeLineBytes - 1] = '\0';
    return std::string_view(made_, std::strlen(made_));
}

void ListLines::keepCopies()
{
    if (!source_) return;
    std::vector<std::string> copies;
    copies.reserve((size_t)sourceCount_);
    // Each made line is copied into a string before the next text() call overwrites made_.
    for (LONG i = 0; i < sourceCount_; ++i) copies.emplace_back(text(i));
    // Dropping the source makes count() read stored_ from here on.
    source_ = nullptr;
    sourceCount_ = 0;
    stored_ = std::move(copies);
}

void ListLines::insert(LONG i, std::string text)
{
    keepCopies();
    stored_.insert(stored_.begin() + i, std::move(text));
}

void ListLines::erase(LONG i)
{
    keepCopies();
    stored_.erase(stored_.begin() + i);
}

void ListLines::set(LONG i, std::string text)
{
    keepCopies();
    stored_[(size_t)i] = std::move(text);
}

void ListLines::clear()
{
    // Swapping with an empty vector frees the storage, which clear() alone would keep.
    std::vector<std::string>().swap(stored_);
    source_ = nullptr;
    sourceCount_ = 0;
}

void ListLines::setSource(LONG count, PFNLBLINE line, PVOID context)
{
    clear();
    source_ = line;
    context_ = context;
    sourceCount_ = count;
}

}  // namespace pm
