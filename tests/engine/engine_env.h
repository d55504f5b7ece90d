// The engine tests' environment: the fresh per-test fixture of the platform with the program's
// anchor block and pointers, the child programs the runner starts, and small file helpers.
#pragma once

#include "pmtest.h"

#include <string>

// A fresh home, profile, state directory, TMP and working directory per test, scripted answers
// for dialogs and message boxes, and a time limit.
class EngineTest : public PmTestFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Scratch() const { return root.string(); }
};

// The child program that prints crafted output.
std::string TestChildPath();
// The directory holding cmd, pkzip2 and pkunzip2 when they are built.
std::string ProgramDirPath();
bool ProgramExists(const std::string& name);
// Sets COMSPEC to the real cmd when it exists, else to the test child acting as one; returns
// the command-line prefix that runs the test child through it.
std::string UseCommandProcessor();
void SetEnv(const char* name, const std::string& value);
void UnsetEnv(const char* name);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
