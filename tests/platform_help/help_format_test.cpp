// The library file: what is written reads back the same; a damaged or foreign file is refused.
#include "help_format.h"

#include <gtest/gtest.h>

namespace {

// Panel 1 carries two index entries and a link, and panel 24's text spans two lines and holds a
// '|', so the round trip covers each field; help for help names the existing panel 24.
vskhelp::Library Sample()
{
    vskhelp::Library library;
    library.helpForHelp = 24;
    library.panels.push_back({1, "Using VESKA", {"Quick start", "Main window"}, "<p>See <a href=\"panel:24\">help</a>.</p>\n"});
    library.panels.push_back({24, "Using help", {}, "<p>One</p>\n<p>Two | three</p>\n"});
    return library;
}

TEST(HelpFormat, WrittenLibraryReadsBackTheSame)
{
    vskhelp::Library back;
    std::string why;
    ASSERT_TRUE(vskhelp::ReadLibrary(vskhelp::WriteLibrary(Sample()), back, why)) << why;
    ASSERT_EQ(back.panels.size(), 2u);
    EXPECT_EQ(back.helpForHelp, 24u);
    // Compared field by field, in panel order, against a fresh Sample each time.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back.panels[i].id, Sample().panels[i].id);
        EXPECT_EQ(back.panels[i].title, Sample().panels[i].title);
        EXPECT_EQ(back.panels[i].index, Sample().panels[i].index);
        EXPECT_EQ(back.panels[i].html, Sample().panels[i].html);
    }
}

// Re-seals a hand-edited file with a correct checksum, so that only the edit is wrong.
std::string Reseal(std::string text)
{
    // The trailer is taken from the last "checksum ", and the panel count after it is kept as
    // written, so a test can change the count and still pass the checksum. For example, "checksum
    // 3 <old>" becomes "checksum 3" followed by the CRC-32 of everything before it, as eight
    // lowercase hex digits.
    auto pos = text.rfind("checksum ");
    std::string body = text.substr(0, pos);
    std::string count = text.substr(pos + 9, text.find(' ', pos + 9) - pos - 9);
    // Eight digits plus the terminating NUL.
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(vskhelp::Crc32(body)));
    return body + "checksum " + count + " " + crc + "\n";
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    // Only the first match changes; `from` must occur, or std::string::replace throws
    // std::out_of_range.
    text.replace(text.find(from), from.size(), to);
    return text;
}

struct DamageCase {
    const char* name;
    std::string (*damage)(const std::string& good);
    const char* why;
};

// Each damage starts from a written Sample. Only ByteChanged is left unsealed, so the checksum
// catches it; the resealed cases get past the checksum to the check they name. The first "end\n"
// closes panel 1, which is why the stray line is reported there.
const DamageCase kDamage[] = {
    {"Empty", [](const std::string&) { return std::string(); }, "not a help library"},
    {"OtherFile", [](const std::string&) { return std::string("PK\x03\x04 a zip file\n"); }, "not a help library"},
    {"NewerVersion", [](const std::string& g) { return Replace(g, "VSKHLP 1", "VSKHLP 2"); }, "version 2 is not supported"},
    {"TruncatedMidPanel", [](const std::string& g) { return g.substr(0, g.size() / 2); }, "truncated"},
    {"LastNewlineMissing", [](const std::string& g) { return g.substr(0, g.size() - 1); }, "truncated"},
    {"ByteChanged", [](const std::string& g) { return Replace(g, "Quick", "Quack"); }, "checksum mismatch"},
    {"CountWrong", [](const std::string& g) { return Reseal(Replace(g, "checksum 2", "checksum 3")); }, "panel count mismatch"},
    {"DuplicatePanel", [](const std::string& g) { return Reseal(Replace(g, "panel 24", "panel 1")); }, "appears twice"},
    {"HelpForHelpMissing", [](const std::string& g) { return Reseal(Replace(g, "help-for-help 24", "help-for-help 5")); }, "does not exist"},
    {"StrayLine", [](const std::string& g) { return Reseal(Replace(g, "end\n", "bogus\nend\n")); }, "unexpected line in panel 1"},
    {"PanelWithoutEnd", [](const std::string& g) { return Reseal(Replace(g, "end\npanel 24", "panel 24")); }, "unexpected line"},
};

// Makes gtest print the case name rather than the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedLibrary : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedLibrary, IsRefusedWithTheReason)
{
    vskhelp::Library library;
    std::string why;
    EXPECT_FALSE(vskhelp::ReadLibrary(GetParam().damage(vskhelp::WriteLibrary(Sample())), library, why));
    // A substring match, so the reason may carry more detail.
    EXPECT_NE(why.find(GetParam().why), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(HelpFormat, DamagedLibrary, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
