// Whether the list still shows the ZIP file at its name: the file is remembered when it is
// listed, and an action that would act on what the list showed checks it first.
#include "list.h"

#include "diag.h"
#include "globals.h"
#include "pmdos.h"
#include "pmwin.h"

#include <cstdio>

namespace {

const char ChangedSinceListed[] =
    "%s has been changed or replaced since it was listed.\n"
    "Nothing was done. The list will be read again; please choose again.";
const char GoneSinceListed[] =
    "%s no longer exists.\n"
    "Nothing was done.";

PMFILEID ListedFile;
BOOL ListedFileKnown;

}  // namespace

void RememberListedFile()
{
    ListedFileKnown = PmQueryFileIdentity(ZipFileName, &ListedFile);
}

// Names from a list of another file would select that file's members of the same names, and
// a list of a file that is gone offers members that no longer exist: either way the user is
// told, and the list is read again (empty when the file is gone or unreadable).
BOOL ListingStillCurrent()
{
    if (ListInvalid || ZipFileName[0] == '\0')
        return TRUE;
    PMFILEID now;
    BOOL exists = PmQueryFileIdentity(ZipFileName, &now);
    if (exists && ListedFileKnown && PmSameFileIdentity(&now, &ListedFile))
        return TRUE;
    char text[PathBufferSize + sizeof ChangedSinceListed];
    std::snprintf(text, sizeof text, exists ? ChangedSinceListed : GoneSinceListed, ZipFileName);
    ShowMessage(text, ClientWindow, MB_OK | MB_ICONEXCLAMATION);
    RefreshListing();
    return FALSE;
}
