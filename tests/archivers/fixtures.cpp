// Building the sample data with the reference tools.
#include "fixtures.h"

#include <gtest/gtest.h>

namespace archtest {

namespace {
constexpr time_t kSampleTime = 1589716800;  // 2020-05-17, away from any DST change

// Bytes from a linear congruential generator with a fixed seed, so every run writes the same
// content; unsigned arithmetic wraps, and the cast keeps the low eight bits of state >> 16.
std::string BinaryData(size_t size) {
  std::string data(size, '\0');
  unsigned state = 12345;
  for (char& c : data) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 16);
  }
  return data;
}

std::string TextData(size_t lines) {
  std::string text;
  for (size_t i = 0; i < lines; ++i) text += "line " + std::to_string(i) + " of the sample text, repeated\n";
  return text;
}
}  // namespace

const std::vector<std::string> kSampleFiles = {"README.TXT", "data/blob.bin", "data/empty.dat",
                                               "docs/guide.txt", "docs/sub/deep.txt"};

void MakeSampleTree(const std::string& root) {
  WriteFile(root + "/README.TXT", "Read me first.\n");
  WriteFile(root + "/data/blob.bin", BinaryData(20000));
  WriteFile(root + "/data/empty.dat", "");
  WriteFile(root + "/docs/guide.txt", TextData(2000));
  WriteFile(root + "/docs/sub/deep.txt", TextData(30));
  MakeDirs(root + "/emptydir");
  // Times are set after all writes, so later writes cannot disturb them. They step one hour apart
  // in kSampleFiles order: README.TXT gets kSampleTime and docs/sub/deep.txt gets kSampleTime +
  // 14400. Directories, emptydir included, keep their current times.
  for (size_t i = 0; i < kSampleFiles.size(); ++i) SetMtime(root + "/" + kSampleFiles[i], kSampleTime + 3600 * static_cast<time_t>(i));
}

std::string InfoZip(const std::string& dir, const std::string& zip, const std::vector<std::string>& names,
                    const std::vector<std::string>& extraOptions) {
  std::vector<std::string> argv = {"zip", "-q", "-r"};
  // Extra options go before the archive name, so zip reads them as options rather than as names.
  argv.insert(argv.end(), extraOptions.begin(), extraOptions.end());
  argv.push_back(zip);
  argv.insert(argv.end(), names.begin(), names.end());
  RunOptions options;
  options.cwd = dir;
  const RunResult r = RunProgram(argv, options);
  EXPECT_EQ(r.code, 0) << r.err;
  // zip ran in dir, so a relative archive name is resolved there: InfoZip("/t", "a.zip", ...)
  // returns "/t/a.zip".
  return zip[0] == '/' ? zip : dir + "/" + zip;
}

void PythonZip(const std::string& zip, const std::string& script) {
  // With -c, sys.argv[1] is the first argument after the code, here the archive path, so the
  // script never has to quote it.
  std::string code = "import zipfile, sys\nZIP = sys.argv[1]\n" + script;
  const RunResult r = RunProgram({"python3", "-c", code, zip});
  ASSERT_EQ(r.code, 0) << r.err;
}

std::string PythonSample(const std::string& dir) {
  const std::string zip = dir + "/python.zip";
  // Every seconds value is even, because ZIP headers keep DOS times in two-second steps. The name
  // is patched in the written bytes; both spellings are eight bytes long, so every header offset
  // stays valid.
  PythonZip(zip, R"(
def add(z, name, data, when, method):
    info = zipfile.ZipInfo(name, date_time=when)
    info.compress_type = method
    info.external_attr = (0o40755 << 16) | 0x10 if name.endswith('/') else 0o100644 << 16
    z.writestr(info, data)
with zipfile.ZipFile(ZIP, 'w') as z:
    add(z, 'Text/', b'', (2021, 3, 4, 5, 6, 8), zipfile.ZIP_STORED)
    add(z, 'Text/notes.txt', b'note ' * 3000, (2021, 3, 4, 5, 6, 10), zipfile.ZIP_DEFLATED)
    add(z, 'zeta.bin', bytes(range(256)) * 40, (2019, 12, 31, 23, 58, 58), zipfile.ZIP_STORED)
    add(z, 'alpha.DAT', b'', (2022, 1, 1, 0, 0, 0), zipfile.ZIP_STORED)
    add(z, 'cafX.txt', b'caf\xc3\xa9\n', (2020, 2, 29, 12, 30, 0), zipfile.ZIP_DEFLATED)
data = open(ZIP, 'rb').read().replace(b'cafX.txt', b'caf\x82.txt')
open(ZIP, 'wb').write(data)
)");
  return zip;
}

RunResult UnzipTest(const std::string& zip) { return RunProgram({"unzip", "-t", "-q", zip}); }

RunResult PythonTestZip(const std::string& zip) {
  return RunProgram({"python3", "-c", "import zipfile,sys\nbad = zipfile.ZipFile(sys.argv[1]).testzip()\nsys.exit(1 if bad else 0)", zip});
}

std::vector<std::string> MemberLines(const std::string& listing) {
  std::vector<std::string> members;
  int rules = 0;
  for (const std::string& line : Lines(listing)) {
    // Rules count up, and only lines after the first rule and before the second are kept. With a
    // single rule, every line after it is kept.
    if (line.compare(0, 4, " ---") == 0) {
      ++rules;
      continue;
    }
    if (rules == 1) members.push_back(line);
  }
  return members;
}

// Lines of 61 characters or fewer have no path column and give "".
std::string PathColumn(const std::string& line) { return line.size() > 61 ? line.substr(61) : ""; }

RunResult Pkzip(const std::vector<std::string>& args, const RunOptions& options) {
  std::vector<std::string> argv = {Program("pkzip2")};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, options);
}

RunResult Pkunzip(const std::vector<std::string>& args, const RunOptions& options) {
  std::vector<std::string> argv = {Program("pkunzip2")};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, options);
}

}  // namespace archtest
