// Reading and checking the file names that users type into dialogs or give on the command line.
#pragma once

#include "pmtypes.h"

// 1: FileIdBuffer holds the entry field's text, which is not empty. 0: refused (message shown,
// focus on the field).
USHORT QueryFileId(HWND dialog, USHORT id);
// 1: the field's text is in FileIdBuffer and is a valid path ('*' and '?' pass). 0: refused.
USHORT ValidateFileSpec(HWND dialog, USHORT id);
// 1 when FileIdBuffer holds a wildcard (message shown, focus on item id unless it is 0).
USHORT CheckNoWildcards(HWND owner, USHORT id);
// 1: FileIdBuffer holds an acceptable ZIP file name, completed with ".zip" where it has no
// extension of its own. With read 0 the name already in FileIdBuffer is examined.
USHORT ValidateZipName(USHORT read, HWND owner, USHORT id);

// Appends ".zip" to a name without an extension of its own (none at all, or a last '.' that
// belongs to a directory). False, and the name unchanged, when the result would not fit.
BOOL CompleteZipExtension(char* name, int size);
