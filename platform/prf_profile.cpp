// Profile calls: reading, writing and deleting byte-string values of the user and system profiles.
#include "pmprf.h"
#include "pm_lasterror.h"
#include "prf_desktop.h"
#include "prf_files.h"
#include "prf_ini.h"

#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

namespace {

// Writing this application and key with PrfWriteProfileString also sets the desktop's default
// application for ZIP files.
constexpr const char* assocApp = "PM_ASSOC_FILTER";
constexpr const char* assocZipKey = "*.ZIP";

// Each public call ends through Fail or Succeed (or an Update or Find that did), so the per-thread
// last error matches the returned result.
BOOL Fail(ULONG id, const std::string& text)
{
    PmSetLastError(id, text.c_str());
    return FALSE;
}

BOOL Succeed()
{
    PmClearLastError();
    return TRUE;
}

bool ValidName(PCSZ name) { return name && *name; }

// The files a read consults, in order; empty for a handle that is not a profile.
std::vector<std::string> ReadPaths(HINI hini)
{
    // HINI_PROFILE reads the user profile first, so its values shadow the system profile's. The
    // system path is "" when none exists, which Load treats as an empty profile.
    if (hini == HINI_USERPROFILE)
        return { PrfUserProfilePath() };
    if (hini == HINI_SYSTEMPROFILE)
        return { PrfSystemProfilePath() };
    if (hini == HINI_PROFILE)
        return { PrfUserProfilePath(), PrfSystemProfilePath() };
    return {};
}

bool Load(const std::string& path, PrfIni& ini, std::string& why)
{
    ini.clear();
    if (path.empty())
        return true;
    std::string text;
    bool exists;
    if (!PrfReadFile(path, text, exists, why))
        return false;
    // Lines the parser passes over are not kept, so a later Update writes the file without them.
    PrfParseIni(text, ini);
    return true;
}

// Finds the value in the first profile that has it. An unreadable user profile does not hide
// the system profile's values, but its reason is what a miss reports.
BOOL Find(HINI hini, PCSZ app, PCSZ key, std::string& value)
{
    std::vector<std::string> paths = ReadPaths(hini);
    if (paths.empty())
        return Fail(PMERR_INVALID_INI_FILE_HANDLE, "not a profile handle");
    if (!ValidName(app) || !ValidName(key))
        return Fail(PMERR_INI_INVALID_NAME, "the application and key names must not be empty");
    std::string why;
    for (const std::string& path : paths) {
        PrfIni ini;
        std::string reason;
        if (!Load(path, ini, reason)) {
            // Only the first read failure is kept as the reason.
            why = why.empty() ? reason : why;
            continue;
        }
        auto appIt = ini.find(app);
        if (appIt == ini.end())
            continue;
        auto keyIt = appIt->second.find(key);
        if (keyIt != appIt->second.end()) {
            value = keyIt->second;
            return TRUE;
        }
    }
    if (!why.empty())
        return Fail(PMERR_INI_KEY_NOT_FOUND, why);
    return Fail(PMERR_INI_KEY_NOT_FOUND, std::string("no key \"") + key + "\" for \"" + app + "\" in the profile");
}

// Read-modify-write of the user profile under its lock; a file that cannot be read is never
// overwritten, so values that are there are not lost.
BOOL Update(HINI hini, PCSZ app, PCSZ key, const std::string* value)
{
    if (hini == HINI_SYSTEMPROFILE)
        return Fail(PMERR_INI_READ_ONLY, "the system profile is read-only");
    if (hini != HINI_PROFILE && hini != HINI_USERPROFILE)
        return Fail(PMERR_INVALID_INI_FILE_HANDLE, "not a profile handle");
    // A null key means deleting the whole application, and a null value means deleting just that
    // key. An empty key string is rejected.
    if (!ValidName(app) || (key && !*key))
        return Fail(PMERR_INI_INVALID_NAME, "the application and key names must not be empty");
    std::string path = PrfUserProfilePath();
    // The lock is held until return, across both the load and the write, so a second program
    // updating the profile waits instead of overwriting this change.
    PrfFileLock lock(path);
    if (!lock.Held())
        return Fail(PMERR_INI_WRITE_FAILED, lock.Why());
    PrfIni ini;
    std::string why;
    if (!Load(path, ini, why))
        return Fail(PMERR_INI_WRITE_FAILED, why);
    if (!key)
        ini.erase(app);
    else if (!value)
        ini[app].erase(key);
    else
        ini[app][key] = *value;
    if (!PrfWriteFileSynced(path, PrfFormatIni(ini), false, why))
        return Fail(PMERR_INI_WRITE_FAILED, why);
    return Succeed();
}

bool IsZipAssociation(PCSZ app, PCSZ key)
{
    // The application name must match exactly, but the key ignores case, so "*.zip" also counts.
    return app && key && std::strcmp(app, assocApp) == 0 && strcasecmp(key, assocZipKey) == 0;
}

}  // namespace

BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen)
{
    if (!pulReqLen)
        return Fail(PMERR_INI_INVALID_PARAMETER, "no place for the size");
    std::string value;
    if (!Find(hini, pszApp, pszKey, value))
        return FALSE;
    *pulReqLen = static_cast<ULONG>(value.size());
    return Succeed();
}

BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBufferMax)
{
    // A null buffer is allowed only with a zero length, and then succeeds only for an empty value.
    if (!pulBufferMax || (!pBuffer && *pulBufferMax))
        return Fail(PMERR_INI_INVALID_PARAMETER, "no buffer for the value");
    std::string value;
    if (!Find(hini, pszApp, pszKey, value))
        return FALSE;
    if (value.size() > *pulBufferMax)
        return Fail(PMERR_INI_BUFFER_TOO_SMALL, "the stored value of \"" + std::string(pszKey) + "\" is "
                    + std::to_string(value.size()) + " bytes, longer than the buffer");
    // The copy is skipped for an empty value, since pBuffer may then be null.
    if (!value.empty())
        std::memcpy(pBuffer, value.data(), value.size());
    *pulBufferMax = static_cast<ULONG>(value.size());
    return Succeed();
}

BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pData, ULONG cchBufferMax)
{
    // Null data with a zero length deletes the key, or the whole application when pszKey is also
    // null.
    if (!pData && cchBufferMax != 0)
        return Fail(PMERR_INI_INVALID_PARAMETER, "a length without data");
    if (!pData)
        return Update(hini, pszApp, pszKey, nullptr);
    // A null key with data is rejected here, because Update would read it as deleting the
    // application.
    if (!pszKey)
        return Fail(PMERR_INI_INVALID_NAME, "the key name must not be empty");
    std::string value(static_cast<const char*>(pData), cchBufferMax);
    return Update(hini, pszApp, pszKey, &value);
}

BOOL PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszString)
{
    if (!pszString)
        return PrfWriteProfileData(hini, pszApp, pszKey, nullptr, 0);
    if (!pszKey)
        return Fail(PMERR_INI_INVALID_NAME, "the key name must not be empty");
    // The string is stored with its terminating NUL, so "abc" is 4 bytes and PrfQueryProfileSize
    // reports 4.
    std::string value(pszString, std::strlen(pszString) + 1);
    if (!Update(hini, pszApp, pszKey, &value))
        return FALSE;
    std::string why;
    // The association is set only after the profile write succeeded, and pszString is taken as the
    // program's path. Update has already cleared the last error, so TRUE is returned directly.
    if (IsZipAssociation(pszApp, pszKey) && !PrfSetDefaultZipApplication(pszString, why))
        return Fail(PMERR_INI_WRITE_FAILED, why);
    return TRUE;
}
