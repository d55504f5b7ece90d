// vskhlpc as the build runs it: the shipped topics compile, broken sources are refused.
#include "help_format.h"
#include "help_test_util.h"

#include <gtest/gtest.h>

namespace {

using helptest::ReadText;
using helptest::RunCompiler;
using helptest::ScratchDir;

// A minimal valid topic that other cases add to.
constexpr const char* kHelpForHelp = ".panel 24\n.title Using help\n.help-for-help\n\nHow to use help.\n";

// One invalid second source file, together with a fragment of the message the compiler must print
// for it.
struct BrokenCase {
    const char* name;
    const char* source;        // written as b.help beside a.help (kHelpForHelp)
    const char* expected;      // a message vskhlpc must print
};

const BrokenCase kBroken[] = {
    {"BrokenLink", ".panel 1\n.title One\n\nSee [[99|nowhere]].\n", "b.help:4: broken link: no panel \"99\""},
    {"LinkToNonNumber", ".panel 1\n.title One\n\nSee [[one]].\n", "b.help:4: broken link: no panel \"one\""},
    {"DuplicateIdAcrossFiles", ".panel 24\n.title Again\n\nText.\n",
     "b.help:1: duplicate panel id 24 (first defined at"},
    {"DuplicateIdInOneFile", ".panel 1\n.title One\n\nText.\n.panel 1\n.title Two\n\nText.\n",
     "b.help:5: duplicate panel id 1"},
    {"SecondHelpForHelp", ".panel 2\n.title Two\n.help-for-help\n\nText.\n", "second .help-for-help panel"},
    {"UnterminatedLink", ".panel 1\n.title One\n\nSee [[24|help.\n", "b.help:4: unterminated link"},
    {"UnclosedBold", ".panel 1\n.title One\n\nSome **bold.\n", "b.help:4: \"**\" opens bold text"},
    {"NoTitle", ".panel 1\n\nText.\n", "b.help:1: panel has no .title"},
    {"NoText", ".panel 1\n.title One\n", "b.help:1: panel has no text"},
    {"UnknownDirective", ".panel 1\n.titel One\n\nText.\n", "b.help:2: unknown directive \".titel\""},
    {"IdZero", ".panel 0\n.title Zero\n\nText.\n", "b.help:1: bad panel id \"0\""},
    {"IdTooLarge", ".panel 65536\n.title Big\n\nText.\n", "b.help:1: bad panel id \"65536\""},
    {"TextBeforePanel", "Stray text.\n.panel 1\n.title One\n\nText.\n", "b.help:1: text before the first .panel"},
    {"EmptyLinkText", ".panel 1\n.title One\n\nSee [[24|]].\n", "b.help:4: link to panel 24 has no text"},
};

// This lets gtest print a case by its name instead of as raw struct bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class RefusedSource : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(RefusedSource, FailsNamingTheLineAndLeavesNoLibrary)
{
    ScratchDir dir;
    dir.Write("src/a.help", kHelpForHelp);
    dir.Write("src/b.help", GetParam().source);
    // A stale library is written first, so the test can check that a failed compile deletes it.
    auto out = dir.Write("veska.hlp", "stale library of an earlier build");
    // The whole src directory is compiled, so a.help and b.help are checked together, which is how
    // a duplicate id across the two files gets found.
    auto result = RunCompiler(out, "'" + (dir.Path() / "src").string() + "'", dir.Path() / "err");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.errors.find(GetParam().expected), std::string::npos) << result.errors;
    EXPECT_FALSE(std::filesystem::exists(out)) << "a stale library would pass for this build's";
}

// Each instance is named after its case, so a failure reads as, for example,
// RefusedSource/BrokenLink.
INSTANTIATE_TEST_SUITE_P(Compiler, RefusedSource, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Compiler, RequiresAHelpForHelpPanel)
{
    ScratchDir dir;
    // This is a single valid panel, but none is marked .help-for-help, so the compile must fail.
    auto src = dir.Write("a.help", ".panel 1\n.title One\n\nText.\n");
    auto result = RunCompiler(dir.Path() / "veska.hlp", "'" + src.string() + "'", dir.Path() / "err");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.errors.find("no panel is marked .help-for-help"), std::string::npos) << result.errors;
}

TEST(Compiler, ReportsEveryErrorNotJustTheFirst)
{
    ScratchDir dir;
    // Two broken links sit on one line, and both must be reported in the same run.
    dir.Write("a.help", std::string(kHelpForHelp) + ".panel 1\n.title One\n\n[[7|x]] and [[8|y]]\n");
    auto result = RunCompiler(dir.Path() / "veska.hlp", "'" + dir.Path().string() + "'", dir.Path() / "err");
    EXPECT_NE(result.errors.find("no panel \"7\""), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("no panel \"8\""), std::string::npos) << result.errors;
}

TEST(Compiler, MissingSourceFileFails)
{
    ScratchDir dir;
    // The source path names a file that does not exist, so the compile exits with 1 and reports
    // that it cannot read it.
    auto result = RunCompiler(dir.Path() / "veska.hlp", "'" + (dir.Path() / "none.help").string() + "'",
                              dir.Path() / "err");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.errors.find("cannot read"), std::string::npos) << result.errors;
}

// The markup a writer uses becomes the HTML the help window shows.
TEST(Compiler, MarkupBecomesHtml)
{
    ScratchDir dir;
    // The lines exercised are a '#' comment line, an .index entry, a paragraph across two lines,
    // characters that need HTML escaping, ** bold, a == heading, '-' list items with an indented
    // continuation, links with and without text, and '|' table rows.
    dir.Write("a.help", std::string(kHelpForHelp)
                            + "# a comment\n.panel 7\n.title Add & more\n.index Adding\n\n"
                              "First line\nsecond line with <tag> & **bold**.\n\n"
                              "== Keys\n- one [[24]]\n  continued\n- two [[24|text]]\n\n"
                              "| F1 | Help |\n| Esc | Close |\n");
    auto out = dir.Path() / "veska.hlp";
    auto result = RunCompiler(out, "'" + dir.Path().string() + "'", dir.Path() / "err");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    vskhelp::Library library;
    std::string why;
    ASSERT_TRUE(vskhelp::ReadLibrary(ReadText(out), library, why)) << why;
    const vskhelp::Panel* panel = library.Find(7);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->title, "Add & more");
    EXPECT_EQ(panel->index, std::vector<std::string>{"Adding"});
    // Paragraph lines stay inside one <p> with their line break kept. The continuation line joins
    // its item with a space. A link without text takes the target panel's title, here "Using help"
    // from panel 24.
    EXPECT_EQ(panel->html,
              "<p>First line\nsecond line with &lt;tag&gt; &amp; <b>bold</b>.</p>\n"
              "<h3>Keys</h3>\n"
              "<ul>\n<li>one <a href=\"panel:24\">Using help</a> continued</li>\n"
              "<li>two <a href=\"panel:24\">text</a></li>\n</ul>\n"
              "<table cellpadding=\"3\">\n<tr><td>F1</td><td>Help</td></tr>\n"
              "<tr><td>Esc</td><td>Close</td></tr>\n</table>\n");
    // The library records panel 24 from kHelpForHelp as its help-for-help panel.
    EXPECT_EQ(library.helpForHelp, 24u);
}

// The library the build put in the program directory holds the demonstration panels.
TEST(Compiler, BuiltLibraryHasTheShippedPanels)
{
    vskhelp::Library library;
    std::string why;
    // PROGRAM_HELP is the library the build produced, read as it was installed.
    ASSERT_TRUE(vskhelp::ReadLibrary(ReadText(PROGRAM_HELP), library, why)) << why;
    for (unsigned id : {1u, 4u, 24u, 6007u})
        EXPECT_NE(library.Find(id), nullptr) << "panel " << id;
    // The help-for-help panel that the library names must itself be present.
    EXPECT_NE(library.Find(library.helpForHelp), nullptr);
}

}  // namespace
