// The lines of a list box: texts it was given, kept as UTF-8, or lines its owner makes on demand.
#pragma once

#include "pmwin.h"

#include <string>
#include <string_view>
#include <vector>

namespace pm {

// A listing of a million members would cost as much again in copies of its lines; made on
// demand, a line costs nothing until it is shown, measured or asked for.
class ListLines {
public:
    LONG count() const { return source_ ? sourceCount_ : (LONG)stored_.size(); }
    bool madeOnDemand() const { return source_ != nullptr; }
    // Line i's text; a line made on demand stays valid until the next call.
    std::string_view text(LONG i);
    void insert(LONG i, std::string text);
    void erase(LONG i);
    void set(LONG i, std::string text);
    void clear();
    void setSource(LONG count, PFNLBLINE line, PVOID context);

private:
    // Changing single lines of a made listing first turns it into lines of its own.
    void keepCopies();
    std::vector<std::string> stored_;
    PFNLBLINE source_ = nullptr;
    PVOID context_ = nullptr;
    LONG sourceCount_ = 0;
    // The room the owner gets for one line made on demand, its zero included.
    static constexpr ULONG MadeLineBytes = 4096;
    char made_[MadeLineBytes] = {};
};

}  // namespace pm
