// The list box's columns on screen: names that are not ASCII keep the size and date columns in line.
#include "shell_fixture.h"

#include "list.h"
#include "pmwin.h"

#include <QFontMetricsF>
#include <QString>
#include <QWidget>

#include <cmath>
#include <string>

namespace {

// Each name with the display columns its characters take in a fixed-pitch font.
struct ShownName {
    const char* Name;
    int Columns;
};

const ShownName AsciiName = {"a.txt", 5};
const ShownName OtherNames[] = {
    {"men\xc3\xbc.txt", 8},
    {"\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac.txt", 12},
    {"\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab.txt", 12},   // wide characters
};

// Every member has this date and time, so the size column ends where they begin.
const char ShownDateTime[] = "03-01-21  12:00";
constexpr std::size_t SizeAndBlank = 8;   // the size column (7) and the blank after it

// Glyph advances are fractional: two positions a fraction of a pixel apart are the same column,
// while a column's difference is a whole cell.
constexpr qreal SamePlace = 0.5;

bool SameX(qreal a, qreal b) { return std::abs(a - b) < SamePlace; }

}  // namespace

class ListColumnsTest : public ShellTest {
protected:
    std::string LineOf(const std::string& name)
    {
        for (const std::string& line : Lines())
            if (line.compare(0, name.size() + 1, name + " ") == 0)
                return line;
        ADD_FAILURE() << "no line for " << name;
        return {};
    }
    // Where the size column starts on screen: the advance of the line's text before it.
    qreal SizeColumnX(const QFontMetricsF& metrics, const std::string& line)
    {
        std::size_t dateTime = line.find(ShownDateTime);
        if (dateTime == std::string::npos || dateTime < SizeAndBlank) {
            ADD_FAILURE() << "no date column in " << line;
            return -1;
        }
        return metrics.horizontalAdvance(QString::fromUtf8(line.substr(0, dateTime - SizeAndBlank)));
    }
};

// The size column of a line starts at the same x as an ASCII line's wherever the font gives
// each character its columns' advance (a font without wide glyphs may fall back to one that
// does not, and is not judged).
TEST_F(ListColumnsTest, NonAsciiNamesKeepTheSizeColumnInLine)
{
    WritePastFirstRun();
    std::vector<FixtureMember> members = {{AsciiName.Name, 5, "2021-03-01 12:00"}};
    for (const ShownName& shown : OtherNames)
        members.push_back({shown.Name, 123, "2021-03-01 12:00"});
    MakeArchive("names.zip", members);
    ASSERT_EQ(Start({"names.zip"}), 1);
    ASSERT_EQ(Lines().size(), members.size());

    QFontMetricsF metrics(Widget(MainListBox)->font());
    qreal cell = metrics.horizontalAdvance(QLatin1Char('0'));
    if (!SameX(metrics.horizontalAdvance(QStringLiteral("iiii")), 4 * cell)
        || !SameX(metrics.horizontalAdvance(QStringLiteral("MMMM")), 4 * cell))
        GTEST_SKIP() << "the list box's font is not fixed-pitch on this machine";

    qreal asciiX = SizeColumnX(metrics, LineOf(AsciiName.Name));
    EXPECT_TRUE(SameX(asciiX, (NameColumns + 1) * cell)) << asciiX << " " << cell;
    int judged = 0;
    for (const ShownName& shown : OtherNames) {
        std::string line = LineOf(shown.Name);
        if (!SameX(metrics.horizontalAdvance(QString::fromUtf8(shown.Name)), shown.Columns * cell))
            continue;
        qreal x = SizeColumnX(metrics, line);
        EXPECT_TRUE(SameX(x, asciiX)) << line << ": " << x << " against " << asciiX;
        ++judged;
    }
    // Latin letters with accents are in every fixed-pitch font.
    EXPECT_GE(judged, 1);
}
