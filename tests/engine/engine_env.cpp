// The engine tests' environment: the fresh per-test fixture of the platform with the program's
// anchor block and pointers, the child programs the runner starts, and small file helpers.
#include "engine_env.h"

#include "globals.h"
#include "pmdos.h"
#include "pmwin.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {

// Variables a test may change, put back afterwards.
const char* const Restored[] = {"COMSPEC", "PATH", "VESKADIR", "VESKAAUX", "XDG_CONFIG_DIRS"};
// Filled by SetUp and read by TearDown. A name that was unset at SetUp has no key here, so
// TearDown unsets it instead of setting it to an empty value.
std::map<std::string, std::string> SavedVariables;

}  // namespace

void EngineTest::SetUp()
{
    PmTestFixture::SetUp();
    // Cleared for each test, so a variable saved for an earlier test is not put back after a test
    // in which it was unset.
    SavedVariables.clear();
    for (const char* name : Restored)
        if (const char* value = std::getenv(name))
            SavedVariables[name] = value;
    // Removed so the runner's own values cannot reach the code under test. TearDown puts back
    // whatever was saved.
    UnsetEnv("VESKADIR");
    UnsetEnv("VESKAAUX");
    // Points the system configuration search into this test's scratch tree, so only files the test
    // places under sysconfig there can be found.
    SetEnv("XDG_CONFIG_DIRS", Scratch() + "/sysconfig");
    // Reads hab from the fixture, so the base SetUp above must have run first.
    AnchorBlock = hab;
    WaitPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
    ArrowPointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    // Each test starts with the arrow as the current pointer, whatever an earlier test left.
    CurrentPointer = ArrowPointer;
}

void EngineTest::TearDown()
{
    // Walks the same names SetUp saved. It also undoes COMSPEC set by UseCommandProcessor, because
    // COMSPEC is in the list.
    for (const char* name : Restored) {
        auto saved = SavedVariables.find(name);
        if (saved != SavedVariables.end())
            SetEnv(name, saved->second);
        else
            UnsetEnv(name);
    }
    // Runs after the variables are restored, which is the reverse of the order in SetUp.
    PmTestFixture::TearDown();
}

std::string TestChildPath() { return VSK_TESTCHILD; }

std::string ProgramDirPath() { return VSK_PROGRAM_DIR; }

bool ProgramExists(const std::string& name)
{
    // X_OK means only a file this process may execute counts. A missing file or directory gives
    // false.
    return access((ProgramDirPath() + "/" + name).c_str(), X_OK) == 0;
}

std::string UseCommandProcessor()
{
    // With a built cmd, COMSPEC is the real cmd and the prefix is the test child's full path.
    // Otherwise the test child is itself COMSPEC and only the word testchild is returned.
    if (ProgramExists("cmd")) {
        SetEnv("COMSPEC", ProgramDirPath() + "/cmd");
        return TestChildPath();
    }
    SetEnv("COMSPEC", TestChildPath());
    return "testchild";
}

// The overwrite flag 1 replaces a value that is already set.
void SetEnv(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

void UnsetEnv(const char* name) { unsetenv(name); }

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // Binary mode and the rdbuf copy keep every byte as is, including zero bytes and CR LF pairs.
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // trunc drops the old contents, so the file ends up holding exactly these bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

int main(int argc, char** argv)
{
    // The overwrite flag 0 leaves an existing QT_QPA_PLATFORM in place, so a caller can pick
    // another platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Called before InitGoogleTest, which removes its own flags from argv, so this call sees the
    // full argument list.
    DosInitProcess(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
