// The viewer tests' fixture: archives with members of chosen bytes, and what the View windows show.
#include "view_fixture.h"

#include "ids.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Wraps the text in single quotes so the shell takes a path with spaces as one word.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

std::string AsShown(const std::vector<std::string>& lines)
{
    // Every line, the last one too, gets a line end, so {"a", "b"} gives "a\nb\n" and an empty
    // list gives an empty string.
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

std::string ViewTest::MakeBytesArchive(const std::string& name,
                                       const std::vector<MemberBytes>& members)
{
    // Members are written under root/stage/name and pkzip2 runs from there, so each member is
    // stored under the relative path given; the archive itself goes to root/work/name.
    fs::path stage = root / "stage" / name;
    std::string command = "cd " + Quoted(stage.string()) + " && "
                          + Quoted(ProgramDir() + "/pkzip2") + " -a -P "
                          + Quoted((root / "work" / name).string());
    for (const MemberBytes& member : members) {
        // For a bare member name the parent is the stage directory itself, so the first member
        // also creates the stage.
        fs::create_directories((stage / member.Path).parent_path());
        // Binary mode writes the bytes unchanged, with no line-end translation; the temporary
        // stream is closed at the end of the statement, before pkzip2 reads the file.
        std::ofstream(stage / member.Path, std::ios::binary) << member.Bytes;
        command += " " + Quoted(member.Path);
    }
    command += " >/dev/null";
    // EXPECT rather than ASSERT lets the test go on; a failure prints the whole command, and the
    // name is returned either way.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return name;
}

void ViewTest::StartOn(const std::string& archive, const OptionsRecord& options)
{
    WritePastFirstRun(options);
    // An ASSERT failing here returns only from this helper, and the calling test keeps running.
    ASSERT_EQ(Start({archive}), 1);
    ASSERT_FALSE(Lines().empty()) << "the archive was not listed";
}

void ViewTest::SelectLines(const std::vector<LONG>& lines)
{
    for (LONG line : lines)
        WinSendMsg(MainListBox, LM_SELECTITEM, MPFROMLONG(line), MPFROMSHORT(TRUE));
}

void ViewTest::DeselectAll()
{
    WinSendMsg(MainListBox, LM_SELECTITEM, MPFROMLONG(LIT_NONE), MPFROMSHORT(FALSE));
}

// As a user's: the first click is over (it toggled the line) before the second one comes.
void ViewTest::DoubleClickLine(int line)
{
    auto* box = qobject_cast<QAbstractScrollArea*>(Widget(MainListBox));
    ASSERT_NE(box, nullptr);
    int height = box->fontMetrics().height();
    QPoint at(5, line * height + height / 2);
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // Settling between the clicks lets the single click finish its handling before the double
    // click arrives.
    Settle();
    QTest::mouseDClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

bool ViewTest::Checked(HWND dialog, USHORT id)
{
    // Any nonzero check state counts as checked.
    return SHORT1FROMMR(WinSendMsg(Item(dialog, id), BM_QUERYCHECK, MPVOID, MPVOID)) != 0;
}

HWND ViewTest::FocusIn(HWND dialog)
{
    // Waits up to 2000 ms; if the dialog never becomes active, the focus is queried anyway.
    pmtest::pumpUntil([&] { return QApplication::activeWindow() == Widget(dialog); }, 2000);
    return WinQueryFocus(HWND_DESKTOP);
}

std::string ViewTest::ShownText(HWND dialog)
{
    auto* text = qobject_cast<QPlainTextEdit*>(Widget(Item(dialog, IDC_VIEW_TEXT)));
    // A marker string in place of a crash makes the comparison fail with a readable value when the
    // control is not a QPlainTextEdit.
    return text != nullptr ? text->toPlainText().toStdString() : std::string("(no text control)");
}

void ViewTest::TypeInText(HWND dialog, int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(Widget(Item(dialog, IDC_VIEW_TEXT)), static_cast<Qt::Key>(key), modifiers);
    Settle();
}

std::string ViewTest::Clipboard()
{
    return QGuiApplication::clipboard()->text().toStdString();
}

std::vector<USHORT> ViewTest::ShownIds()
{
    std::vector<USHORT> ids;
    // The ids come in the order pmtest::shown() lists them.
    for (const pmtest::Shown& shown : pmtest::shown())
        ids.push_back(shown.id);
    return ids;
}
