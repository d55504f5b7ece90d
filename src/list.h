// The archive listing: the members of the open ZIP file in the archiver's order.
#pragma once

#include "pmtypes.h"

#include <cstddef>

constexpr int SizeTextLength = 7;        // columns 0-6 of a member line
constexpr int DateTimeLength = 15;       // columns 30-44
constexpr int DateTimeColumn = 30;
constexpr int PathColumn = 61;

struct ArchiveEntry {
    ArchiveEntry* Next;
    char* Name;                          // after the last '\' or '/' of the path
    char* Directory;                     // up to and including that separator; may be empty
    // The whole member path exactly as the archiver printed it, before any lower-casing: the
    // name every list file and view command hands back to an archiver, so that README.TXT and
    // readme.txt stay two members even when both are shown in lower case.
    char* Path;
    char SizeText[SizeTextLength + 1];
    char DateTimeText[DateTimeLength];   // not zero-terminated
    USHORT Marked;
};

// The entries of the current listing: the head and a cursor (the tail while building,
// the walking pointer afterwards). Line i of the list box is always entry i.
struct ArchiveEntryList {
    ArchiveEntry* Head;
    ArchiveEntry* Cursor;
};
extern ArchiveEntryList EntryList;

// The room a list-box line can take: a name and directory as long as a captured line allows.
constexpr std::size_t ListLineSize = 1100;
// The name's column in display columns: the name is padded to it, never cut to it.
constexpr std::size_t NameColumns = 15;

void ParseListing();
void FreeEntryList();
// The number of entries and entry i (null outside the list), in listing order.
LONG EntryCount();
ArchiveEntry* EntryAt(LONG index);
// Formats the list-box line of entry as "%-15s %s %15s %s" does, with the name padded to
// NameColumns display columns, into line (ListLineSize bytes). A name or directory too long
// for the line is cut between two characters and ends in "...".
void FormatListBoxLine(const ArchiveEntry* entry, char* line);
// The blanks that pad the UTF-8 text (length bytes) to NameColumns display columns.
std::size_t NamePadding(const char* name, std::size_t length);

void RefreshListing();
// Remembers the identity of the ZIP file as it is listed (RefreshListing does, before the
// listing command runs, so that a change during the listing counts as a change).
void RememberListedFile();
// TRUE when the ZIP file is still the one listed (or nothing is listed). Otherwise the user is
// told that nothing was done, the list is read again, and FALSE.
BOOL ListingStillCurrent();
// Gives MainListBox one line per entry of EntryList, line i made from entry i.
void FillListBox();
// Calls action for each entry whose list-box line is selected, in ascending order.
void ForEachSelectedEntry(void (*action)(ArchiveEntry* entry));
// The listing switch for a sort command ("" for none), or nullptr outside the table.
const char* SortSwitch(USHORT sortCommand);
