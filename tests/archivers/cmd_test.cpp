// cmd /C: words reach the program exactly, nothing has a shell meaning, PATH only, exit codes.
#include "fixtures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace archtest {
namespace {

std::string EchoDir() {
  const std::string echo = VSK_ARGV_ECHO;
  return echo.substr(0, echo.rfind('/'));
}

RunResult Cmd(const std::vector<std::string>& args, const std::string& cwd, const std::string& path = EchoDir()) {
  std::vector<std::string> argv = {Program("cmd")};
  argv.insert(argv.end(), args.begin(), args.end());
  RunOptions options;
  options.cwd = cwd;
  options.env = {"PATH=" + path};
  return RunProgram(argv, options);
}

TEST(Cmd, WordsArriveAsSingleArgumentsWithNoShellMeaning) {
  TempDir dir;
  const std::string line =
      "vsk_argv_echo \"a b\" \"\" @\"/my tmp/vsk00001\" \"say \"\"hi\"\"\" a;touch${IFS}x c|touch${IFS}y "
      "e&&touch${IFS}z $(touch${IFS}w) `touch${IFS}v` >out.txt *.txt ~ 'q'";
  const RunResult r = Cmd({"/C", line}, dir.path());
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "[a b]\n[]\n[@/my tmp/vsk00001]\n[say \"hi\"]\n[a;touch${IFS}x]\n[c|touch${IFS}y]\n[e&&touch${IFS}z]\n"
            "[$(touch${IFS}w)]\n[`touch${IFS}v`]\n[>out.txt]\n[*.txt]\n[~]\n['q']\n");
  EXPECT_TRUE(Tree(dir.path()).empty());  // nothing else ran, nothing was redirected
}

TEST(Cmd, TheOneArgumentFormAndJoinedArguments) {
  TempDir dir;
  EXPECT_EQ(Cmd({"/C vsk_argv_echo \"x y\" z"}, dir.path()).out, "[x y]\n[z]\n");
  EXPECT_EQ(Cmd({"/c", "vsk_argv_echo", "p q"}, dir.path()).out, "[p]\n[q]\n");
  EXPECT_EQ(Cmd({}, dir.path()).code, 2);
  EXPECT_EQ(Cmd({"/C", "  "}, dir.path()).code, 2);
}

TEST(Cmd, AProgramInTheCurrentDirectoryIsNeverRunBySearch) {
  TempDir dir;
  WriteFile(dir / "pkzip2", "#!/bin/sh\n/usr/bin/touch ran-from-cwd\n");
  chmod((dir / "pkzip2").c_str(), 0755);
  for (const std::string& path : std::vector<std::string>{EchoDir(), ":" + EchoDir(), ".:" + EchoDir(), "bin:.:"}) {
    const RunResult r = Cmd({"/C", "pkzip2 -h"}, dir.path(), path);
    EXPECT_EQ(r.code, 127) << path;
    EXPECT_NE(r.err.find("pkzip2"), std::string::npos);
  }
  EXPECT_FALSE(Exists(dir / "ran-from-cwd"));
  EXPECT_EQ(Cmd({"/C", "./pkzip2"}, dir.path()).code, 0);  // a path is taken as given
  EXPECT_TRUE(Exists(dir / "ran-from-cwd"));
}

TEST(Cmd, ExitCodesPassThroughExcept255) {
  TempDir dir;
  EXPECT_EQ(Cmd({"/C", "vsk_argv_echo exit=42"}, dir.path()).code, 42);
  EXPECT_EQ(Cmd({"/C", "vsk_argv_echo exit=255"}, dir.path()).code, 254);
  EXPECT_EQ(Cmd({"/C", "no-such-program-anywhere"}, dir.path()).code, 127);
  EXPECT_EQ(Cmd({"/C", "sh -c \"kill -9 $$\""}, dir.path(), "/usr/bin:/bin").code, 128 + 9);
  WriteFile(dir / "notexec", "#!/bin/sh\n");
  EXPECT_EQ(Cmd({"/C", "./notexec"}, dir.path()).code, 126);
  WriteFile(dir / "garbage", "MZ not a program");
  chmod((dir / "garbage").c_str(), 0755);
  EXPECT_EQ(Cmd({"/C", "./garbage"}, dir.path()).code, 126);
}

TEST(Cmd, RunsTheArchiversAsVeskaComposesThem) {
  TempDir dir;
  MakeSampleTree(dir / "my files");
  const RunResult added = Cmd({"/C", "pkzip2 -a -ex -r -p \"" + (dir / "my files/the zip.zip") + "\" docs"},
                              dir / "my files", ProgramDir());
  EXPECT_EQ(added.code, 0) << added.err;
  WriteFile(dir / "my tmp/vsk00001", "docs/guide.txt\n");
  const RunResult extracted = Cmd({"/C", "pkunzip2 -d -o \"" + (dir / "my files/the zip.zip") + "\" \"" + (dir / "out dir/") +
                                             "\" @\"" + (dir / "my tmp/vsk00001") + "\""},
                                  dir.path(), ProgramDir());
  EXPECT_EQ(extracted.code, 0) << extracted.err;
  EXPECT_EQ(ReadFile(dir / "out dir/docs/guide.txt"), ReadFile(dir / "my files/docs/guide.txt"));
}

// VESKA stops a command by SIGTERM to its process group, or cmd alone may get it: either way the
// program hears it, and cmd ends with the program's own result.
TEST(Cmd, ASigtermReachesTheProgramAndCmdReturnsItsResult) {
  TempDir dir;
  PythonZip(dir / "many.zip", R"(
with zipfile.ZipFile(ZIP, 'w') as z:
    for i in range(3000):
        z.writestr('member%04d.txt' % i, b'x' * 100)
)");
  RunOptions options;
  options.cwd = dir.path();
  options.env = {"PATH=" + ProgramDir() + ":/usr/bin:/bin"};
  struct Case {
    std::string line;
    std::string ready;  // a line printed while the program is at work
    int code;
  } cases[] = {
      {"sh -c \"trap 'exit 42' TERM; echo ready; while :; do sleep 0.05; done\"", "ready", 42},
      // Held by the full pipe, then stopped: its output is many times what the pipe holds, so a
      // reader that takes a whole pipeful at once cannot let it finish first.
      {"pkunzip2 many.zip out", "member0000.txt", 30},
  };
  for (const Case& c : cases) {
    for (bool wholeGroup : {false, true}) {
      const std::string line = c.line + (c.code == 30 ? (wholeGroup ? "-group/" : "-cmd/") : "");
      RunningProgram cmd({Program("cmd"), "/C", line}, options);
      ASSERT_TRUE(cmd.ReadUntil(c.ready)) << line;
      cmd.Signal(SIGTERM, wholeGroup);
      const RunResult r = cmd.Finish();
      EXPECT_FALSE(r.timedOut);
      EXPECT_EQ(r.code, c.code) << c.line << (wholeGroup ? " (group)" : " (cmd alone)") << "\n" << r.err;
    }
  }
}

}  // namespace
}  // namespace archtest
