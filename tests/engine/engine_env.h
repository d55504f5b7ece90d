// The engine tests' environment: a fresh home, profile, state and temporary directory per run,
// the platform's anchor block and queue, and the programs the runner starts.
#pragma once

#include <string>

// The per-run scratch directory (HOME, XDG directories and TMP live below it).
const std::string& ScratchDir();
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
