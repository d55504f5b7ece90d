// Sample trees and archives made at test time by Info-ZIP zip and by Python's zipfile.
#pragma once

#include "harness.h"

#include <string>
#include <vector>

namespace archtest {

// A tree of text, binary, empty and nested files, with an empty directory and fixed times.
void MakeSampleTree(const std::string& root);
extern const std::vector<std::string> kSampleFiles;  // relative paths of its files

// zip -q -r <zip> <names...> run in dir; returns the archive's path.
std::string InfoZip(const std::string& dir, const std::string& zip, const std::vector<std::string>& names,
                    const std::vector<std::string>& extraOptions = {});

// Runs Python with the script; "ZIP" in it stands for the quoted archive path.
void PythonZip(const std::string& zip, const std::string& script);

// An archive of Python's: deflated and stored members, a directory entry, an empty member,
// a CP437 name ("caf\x82.txt", which is "café.txt") and fixed times, in a known order.
std::string PythonSample(const std::string& dir);

// Both tools' archives of the sample tree must pass these.
RunResult UnzipTest(const std::string& zip);
RunResult PythonTestZip(const std::string& zip);

// The listing's member lines (between the first two rule lines).
std::vector<std::string> MemberLines(const std::string& listing);
std::string PathColumn(const std::string& line);  // from column 61

RunResult Pkzip(const std::vector<std::string>& args, const RunOptions& options = {});
RunResult Pkunzip(const std::vector<std::string>& args, const RunOptions& options = {});

}  // namespace archtest
