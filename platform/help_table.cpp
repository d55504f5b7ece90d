// Help tables: a window's row (subtable, extended panel) and an item's panel in a subtable.
#include "help_internal.h"

namespace {

constexpr USHORT kRowWords = 4;
constexpr USHORT kRowMarker = 0xFFFF;      // third word of every help table row
constexpr USHORT kMinSubtableRowWords = 2; // id and panel; further words are ignored

// Calls visit(row) for each complete row until the zero word; false when the table is cut
// short or a row lacks its marker.
template <typename Visit>
bool ForEachRow(const HELPTABLEDEF* table, Visit visit)
{
    for (USHORT at = 0;; at += kRowWords) {
        if (at >= table->count)
            return false;
        if (table->words[at] == 0)
            return true;
        if (at + kRowWords > table->count || table->words[at + 2] != kRowMarker)
            return false;
        if (visit(HelpRow{table->words[at], table->words[at + 1], table->words[at + 3]}))
            return true;
    }
}

const HELPTABLEDEF* FindTable(HMODULE hmod, USHORT type, USHORT id)
{
    const auto* table = static_cast<const HELPTABLEDEF*>(PmFindResource(hmod, type, id));
    return table && table->words ? table : nullptr;
}

}  // namespace

bool HelpTableIsValid(const HELPTABLEDEF* table, std::string& why)
{
    if (!table) {
        why = "the help table resource does not exist";
        return false;
    }
    if (!ForEachRow(table, [](const HelpRow&) { return false; })) {
        why = "the help table resource is malformed";
        return false;
    }
    return true;
}

std::optional<HelpRow> HelpFindRow(HMODULE hmod, USHORT tableId, USHORT windowId)
{
    const HELPTABLEDEF* table = tableId ? FindTable(hmod, RT_HELPTABLE, tableId) : nullptr;
    if (!table)
        return std::nullopt;
    std::optional<HelpRow> found;
    ForEachRow(table, [&](const HelpRow& row) {
        if (row.windowId == windowId)
            found = row;
        return found.has_value();
    });
    return found;
}

SubitemLookup HelpFindSubitem(HMODULE hmod, USHORT subtableId, USHORT itemId, USHORT& panel)
{
    const HELPTABLEDEF* sub = FindTable(hmod, RT_HELPSUBTABLE, subtableId);
    if (!sub || sub->count == 0 || sub->words[0] < kMinSubtableRowWords)
        return SubitemLookup::Malformed;
    const USHORT rowWords = sub->words[0];
    for (USHORT at = 1;; at += rowWords) {
        if (at >= sub->count)
            return SubitemLookup::Malformed;   // no terminating zero word
        if (sub->words[at] == 0)
            return SubitemLookup::NotFound;
        if (at + rowWords > sub->count)
            return SubitemLookup::Malformed;
        if (sub->words[at] == itemId) {
            panel = sub->words[at + 1];
            return SubitemLookup::Found;
        }
    }
}
