// Test fixture for the profile: fresh HOME, XDG configuration, data and system directories per test.
#pragma once

#include "pmprf.h"
#include "test_dirs.h"

#include <gtest/gtest.h>
#include <string>

class ProfileTest : public ::testing::Test {
protected:
    std::string UserFile() const { return dir / "config/VESKA/OS2.ini"; }
    std::string SystemFile() const { return dir / "sys2/VESKA/OS2.ini"; }

    // The bytes stored under the key, or "(missing)".
    std::string Read(HINI hini, const char* app, const char* key)
    {
        char buf[4096];
        ULONG cb = sizeof buf;
        if (!PrfQueryProfileData(hini, app, key, buf, &cb))
            return "(missing)";
        return std::string(buf, cb);
    }

    BOOL Write(const char* app, const char* key, const std::string& value)
    {
        return PrfWriteProfileData(HINI_USERPROFILE, app, key, value.data(), static_cast<ULONG>(value.size()));
    }

    TempDir dir;
    ScopedEnv home{ "HOME", dir / "home" };
    ScopedEnv config{ "XDG_CONFIG_HOME", dir / "config" };
    ScopedEnv data{ "XDG_DATA_HOME", dir / "data" };
    ScopedEnv systemDirs{ "XDG_CONFIG_DIRS", (dir / "sys1") + ":" + (dir / "sys2") };
};
