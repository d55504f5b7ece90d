// Exit codes of both programs for bad command lines and bad archives; damaged input never
// crashes, hangs or changes the archive.
#include "fixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace archtest {
namespace {

struct CodeCase {
  std::vector<std::string> args;  // "ZIP" stands for the archive of the case
  int code;
};

void ExpectCodes(const std::string& program, const std::string& zip, const std::vector<CodeCase>& cases,
                 const std::string& cwd) {
  for (const CodeCase& c : cases) {
    std::vector<std::string> argv = {Program(program)};
    for (const std::string& a : c.args) argv.push_back(a == "ZIP" ? zip : a);
    RunOptions options;
    options.cwd = cwd;
    const RunResult r = RunProgram(argv, options);
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    EXPECT_EQ(r.code, c.code) << program << " " << shown << "\n" << r.err;
    EXPECT_FALSE(r.timedOut) << shown;
    if (c.code != 0) {
      EXPECT_FALSE(r.err.empty()) << "no message for " << shown;
    }
  }
}

TEST(ExitCodes, BadCommandLines) {
  TempDir dir;
  const std::string zip = PythonSample(dir.path());
  ExpectCodes("pkzip2", zip,
              {{{}, 16}, {{"-x", "ZIP"}, 16}, {{"-a", "-d", "ZIP", "x"}, 16}, {{"-vo", "-ex", "ZIP"}, 16},
               {{"-vq", "ZIP"}, 16}, {{"-vnd", "ZIP"}, 16}, {{"-a", "ZIP"}, 16}, {{"-d", "ZIP"}, 16},
               {{"-ex", "-es", "ZIP", "f"}, 16}, {{"-r", "-vo", "ZIP"}, 16}, {{"-h"}, 0}},
              dir.path());
  ExpectCodes("pkunzip2", zip, {{{}, 10}, {{"-x", "ZIP"}, 10}, {{"-o", "-o", "ZIP"}, 10}, {{"--help"}, 0}},
              dir.path());
}

TEST(ExitCodes, MissingAndNonZipFiles) {
  TempDir dir;
  WriteFile(dir / "text.zip", "this is no ZIP file at all\n");
  WriteFile(dir / "empty.zip", "");
  WriteFile(dir / "a.txt", "a");
  MakeDirs(dir / "folder.zip");
  const std::string before = ReadFile(dir / "text.zip");
  ExpectCodes("pkzip2", dir / "absent.zip", {{{"-vo", "ZIP"}, 13}, {{"-d", "ZIP", "a"}, 13}}, dir.path());
  ExpectCodes("pkunzip2", dir / "absent.zip", {{{"ZIP"}, 9}, {{"-c", "ZIP", "a"}, 9}}, dir.path());
  for (const char* name : {"text.zip", "empty.zip", "folder.zip"}) {
    ExpectCodes("pkzip2", dir / name, {{{"-vo", "ZIP"}, 2}, {{"-a", "ZIP", "a.txt"}, 2}, {{"-d", "ZIP", "a"}, 2}},
                dir.path());
    ExpectCodes("pkunzip2", dir / name, {{{"ZIP", "out/"}, 2}}, dir.path());
  }
  EXPECT_EQ(ReadFile(dir / "text.zip"), before);
}

TEST(ExitCodes, TruncatedAndDamagedArchives) {
  TempDir dir;
  MakeSampleTree(dir / "tree");
  const std::string whole = ReadFile(InfoZip(dir / "tree", "../whole.zip", {"."}));
  WriteFile(dir / "cut.zip", whole.substr(0, whole.size() / 2));
  std::string badDirectory = whole;
  badDirectory.replace(badDirectory.find(std::string("PK\x01\x02", 4)), 2, "XX");
  WriteFile(dir / "baddir.zip", badDirectory);
  ExpectCodes("pkzip2", dir / "cut.zip", {{{"-vo", "ZIP"}, 3}, {{"-a", "ZIP", "tree/README.TXT"}, 3}}, dir.path());
  ExpectCodes("pkunzip2", dir / "cut.zip", {{{"ZIP", "out/"}, 51}, {{"-c", "ZIP", "README.TXT"}, 51}}, dir.path());
  ExpectCodes("pkzip2", dir / "baddir.zip", {{{"-vo", "ZIP"}, 3}, {{"-d", "ZIP", "*"}, 3}}, dir.path());
  ExpectCodes("pkunzip2", dir / "baddir.zip", {{{"ZIP", "out/"}, 3}}, dir.path());
  EXPECT_EQ(ReadFile(dir / "cut.zip"), whole.substr(0, whole.size() / 2));
  EXPECT_EQ(ReadFile(dir / "baddir.zip"), badDirectory);
}

// libzip cannot rewrite an archive with a UTF-8 name holding a control character: a change is
// refused as an error in the ZIP file, saying why, and the archive stays as it was.
TEST(ExitCodes, AnArchiveWithAControlCharacterInAUtf8NameIsNotChanged) {
  TempDir dir;
  const std::string zip = dir / "ctl.zip";
  PythonZip(zip, R"(
with zipfile.ZipFile(ZIP, 'w') as z:
    z.writestr('bell\x07\u00e9.txt', b'1')
    z.writestr('plain.txt', b'2')
)");
  WriteFile(dir / "new.txt", "n");
  const std::string before = ReadFile(zip);
  ExpectCodes("pkzip2", zip, {{{"-d", "ZIP", "plain.txt"}, 3}, {{"-a", "ZIP", "new.txt"}, 3}, {{"-vo", "ZIP"}, 0}},
              dir.path());
  EXPECT_NE(Pkzip({"-d", zip, "plain.txt"}).err.find("control characters"), std::string::npos);
  EXPECT_EQ(ReadFile(zip), before);
}

// Found by fuzzing pkunzip2 -c: libzip reads a member from wherever its local header's lengths
// point without checking that a local header is there, so a member read through libzip (any
// method but stored and deflated) escaped both the check our own reading makes and the overlap
// rule, which leaves such members out. Whichever reads it, such a member is refused alone.
TEST(ExitCodes, AMemberWithoutItsLocalHeaderIsRefusedWhicheverReaderReadsIt) {
  for (const char* method : {"ZIP_DEFLATED", "ZIP_BZIP2"}) {
    TempDir dir;
    const std::string zip = dir / "nohead.zip";
    PythonZip(zip, std::string(R"(
import io
buf = io.BytesIO()
with zipfile.ZipFile(buf, 'w') as z:
    z.writestr('first.txt', b'first member\n' * 10, compress_type=zipfile.)") + method + R"()
    z.writestr('second.txt', b'second member\n' * 10)
data = bytearray(buf.getvalue())
data[0:4] = b'XXXX'
open(ZIP, 'wb').write(data)
)");
    const RunResult extracted = Pkunzip({"-d", zip, dir / "out/"});
    EXPECT_EQ(extracted.code, 3) << method << "\n" << extracted.err;
    EXPECT_NE(extracted.err.find("first.txt: cannot extract: the ZIP file is damaged (a member's local header is missing)"),
              std::string::npos) << method << "\n" << extracted.err;
    EXPECT_FALSE(Exists(dir / "out/first.txt")) << method;
    std::string second;
    for (int i = 0; i < 10; ++i) second += "second member\n";
    EXPECT_EQ(ReadFile(dir / "out/second.txt"), second) << method;
    const RunResult shown = Pkunzip({"-c", zip, "first.txt"});
    EXPECT_EQ(shown.code, 3) << method << "\n" << shown.err;
    EXPECT_EQ(shown.out.find("first member"), std::string::npos) << method;
  }
}

// Random damage anywhere: every run ends by itself with a code from the tables.
TEST(ExitCodes, RandomDamageNeverCrashesOrHangs) {
  TempDir dir;
  MakeSampleTree(dir / "tree");
  const std::string whole = ReadFile(InfoZip(dir / "tree", "../whole.zip", {"."}));
  std::mt19937 random(20240601);
  for (int round = 0; round < 40; ++round) {
    std::string damaged = whole;
    for (int k = 0; k < 1 + round % 4; ++k) damaged[random() % damaged.size()] = static_cast<char>(random());
    WriteFile(dir / "d.zip", damaged);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{Program("pkzip2"), "-vo", dir / "d.zip"},
          {Program("pkunzip2"), "-d", "-o", dir / "d.zip", dir / "out/"},
          {Program("pkunzip2"), "-c", dir / "d.zip", "docs/guide.txt"}}) {
      const RunResult r = RunProgram(args);
      EXPECT_FALSE(r.timedOut);
      EXPECT_TRUE(r.code == 0 || r.code == 1 || r.code == 2 || r.code == 3 || r.code == 11 || r.code == 51)
          << args[0] << " round " << round << " code " << r.code << "\n" << r.err;
    }
  }
}

}  // namespace
}  // namespace archtest
