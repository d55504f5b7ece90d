// The engine tests' environment: a fresh home, profile, state and temporary directory per run,
// the platform's anchor block and queue, and the programs the runner starts.
#include "engine_env.h"

#include "globals.h"
#include "pmdos.h"
#include "pmwin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Scratch;

void MakeScratch()
{
    std::string pattern = (fs::temp_directory_path() / "vsk-engine-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    ASSERT_NE(made, nullptr);
    Scratch = made;
    for (const char* sub : {"home", "config", "state", "data", "tmp", "work"})
        fs::create_directories(Scratch + "/" + sub);
    SetEnv("HOME", Scratch + "/home");
    SetEnv("XDG_CONFIG_HOME", Scratch + "/config");
    SetEnv("XDG_CONFIG_DIRS", Scratch + "/sysconfig");
    SetEnv("XDG_STATE_HOME", Scratch + "/state");
    SetEnv("XDG_DATA_HOME", Scratch + "/data");
    SetEnv("TMP", Scratch + "/tmp");
    UnsetEnv("VESKADIR");
    UnsetEnv("VESKAAUX");
    fs::current_path(Scratch + "/work");
}

class ScratchCleanup : public ::testing::Environment {
public:
    void TearDown() override
    {
        std::error_code ignored;
        fs::current_path("/", ignored);
        fs::remove_all(Scratch, ignored);
    }
};

}  // namespace

const std::string& ScratchDir() { return Scratch; }

std::string TestChildPath() { return VSK_TESTCHILD; }

std::string ProgramDirPath() { return VSK_PROGRAM_DIR; }

bool ProgramExists(const std::string& name)
{
    return access((ProgramDirPath() + "/" + name).c_str(), X_OK) == 0;
}

std::string UseCommandProcessor()
{
    if (ProgramExists("cmd")) {
        SetEnv("COMSPEC", ProgramDirPath() + "/cmd");
        return TestChildPath();
    }
    SetEnv("COMSPEC", TestChildPath());
    return "testchild";
}

void SetEnv(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

void UnsetEnv(const char* name) { unsetenv(name); }

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    DosInitProcess(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    MakeScratch();
    ::testing::AddGlobalTestEnvironment(new ScratchCleanup);
    AnchorBlock = WinInitialize(0);
    WinCreateMsgQueue(AnchorBlock, 0);
    WaitPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
    ArrowPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    CurrentPointer = ArrowPointer;
    return RUN_ALL_TESTS();
}
