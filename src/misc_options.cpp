// Reading, saving and restoring the settings and the archiver names in the profile.
#include "options.h"

#include "diag.h"
#include "globals.h"
#include "list.h"
#include "pmprf.h"
#include "pmwin.h"
#include "winstate.h"

#include <cstring>
#include <initializer_list>

namespace {

const char ModuleMisc[] = "misc";

BOOL WriteVersion()
{
    USHORT version = OptionsVersion;
    return PrfWriteProfileData(HINI_USERPROFILE, ProfileApp, KeyVersion, &version, sizeof version);
}

BOOL WriteOptionsRecord()
{
    return PrfWriteProfileData(HINI_USERPROFILE, ProfileApp, KeyOptions, &Options, OptionsSize);
}

// Reads a stored text into a path buffer. A missing key leaves it empty; so does a value
// without its terminating zero, which the program never writes. A value longer than the
// buffer is refused by the profile and leaves it empty as well.
void ReadProfileText(const char* key, char* buffer)
{
    std::memset(buffer, 0, PathBufferSize);
    ULONG size = PathBufferSize;
    if (PrfQueryProfileData(HINI_PROFILE, ProfileApp, key, buffer, &size)
        && std::memchr(buffer, '\0', PathBufferSize) == nullptr)
        buffer[0] = '\0';
}

}  // namespace

// A stored "Options" longer than the record is refused by the profile as a whole, so the
// distribution defaults stay in force rather than a record of some other layout.
BOOL LoadStoredOptions()
{
    Options = DistributionDefaults;
    USHORT version = 0;
    ULONG size = sizeof version;
    if (!PrfQueryProfileData(HINI_PROFILE, ProfileApp, KeyVersion, &version, &size)
        || version != OptionsVersion)
        return FALSE;
    size = OptionsSize;
    PrfQueryProfileData(HINI_PROFILE, ProfileApp, KeyOptions, &Options, &size);
    Options.Reserved = DistributionDefaults.Reserved;
    ReadProfileText(KeyExtractTo, ExtractTo);
    ReadProfileText(KeyPkzip, PkzipProgram);
    ReadProfileText(KeyPkunzip, PkunzipProgram);
    return TRUE;
}

void SaveOptions()
{
    if (!WriteVersion())
        ReportPmFailure(ModuleMisc, __LINE__);
    if (!WriteOptionsRecord())
        ReportPmFailure(ModuleMisc, __LINE__);
    if (!PrfWriteProfileData(HINI_USERPROFILE, ProfileApp, KeyExtractTo, ExtractTo,
                             std::strlen(ExtractTo) + 1))
        ReportPmFailure(ModuleMisc, __LINE__);
    SavePlacement();
}

void RestoreDefaultOptions()
{
    SetMenuItemChecked(Options.SortCommand, FALSE);
    Options = DistributionDefaults;
    ExtractTo[0] = '\0';
    WriteVersion();
    WriteOptionsRecord();
    for (const char* key : {KeyExtractTo, KeyCx, KeySwpFrame})
        PrfWriteProfileData(HINI_USERPROFILE, ProfileApp, key, nullptr, 0);
    SetMenuItemChecked(Options.SortCommand, TRUE);
    if (Options.LogCommands)
        OpenLog();
    else
        CloseLog();
    if (!WinInvalidateRect(FrameWindow, nullptr, TRUE))
        ReportPmFailure(ModuleMisc, __LINE__);
    RefreshListing();
}

void SaveProgramLocations()
{
    PrfWriteProfileString(HINI_USERPROFILE, ProfileApp, KeyPkzip, PkzipProgram);
    PrfWriteProfileString(HINI_USERPROFILE, ProfileApp, KeyPkunzip, PkunzipProgram);
}
