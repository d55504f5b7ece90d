// Stop through the real archivers, on data big enough to be caught at work: the ZIP file stays
// whole, no partial file is left in the target, the originals of a move stay, and the list is
// read again where the action changes the ZIP file.
#include "progress_fixture.h"

#include "cmd.h"
#include "ids.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const std::vector<FixtureMember> Two = {
    {"one.txt", 10, "2022-01-01 10:00"},
    {"two.txt", 20, "2022-01-01 10:00"},
};

// Text that the best compression takes seconds for: base64 of random bytes, in one file, which
// cannot be shared out between cores.
void WriteSlowText(const fs::path& file)
{
    std::string command = "head -c 75000000 /dev/urandom | base64 -w 76 >'" + file.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

// Many small members: extracting them takes a second or more, one file after another. The
// archive is written directly (stored members), which is much faster than making it with a
// ZIP library.
const int ManyMembers = 100000;

std::string ManyContent(int i) { return "member " + std::to_string(i) + " of the many\n"; }

void WriteManyArchive(const fs::path& zip)
{
    std::string script = R"(import struct, sys, zlib
path, count = sys.argv[1], int(sys.argv[2])
central = []
with open(path, 'wb') as f:
    for i in range(count):
        name = ('d%02d/m%05d.txt' % (i % 50, i)).encode()
        data = ('member %d of the many\n' % i).encode()
        crc = zlib.crc32(data)
        central.append(struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 20, 0, 0, 0, 0x21, crc, len(data),
                                   len(data), len(name), 0, 0, 0, 0, 0, f.tell()) + name)
        f.write(struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, 0, 0, 0x21, crc, len(data), len(data),
                            len(name), 0) + name + data)
    start = f.tell()
    f.write(b''.join(central))
    size, end = f.tell() - start, f.tell()
    # More members than the classic end record counts: the ZIP64 end record and its locator.
    f.write(struct.pack('<IQHHIIQQQQ', 0x06064b50, 44, 45, 45, 0, 0, count, count, size, start))
    f.write(struct.pack('<IIQI', 0x07064b50, 0, end, 1))
    f.write(struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 0xFFFF, 0xFFFF, size, start, 0))
)";
    fs::path program = zip.parent_path() / "many.py";
    std::ofstream(program) << script;
    std::string command = "python3 '" + program.string() + "' '" + zip.string() + "' " + std::to_string(ManyMembers);
    ASSERT_EQ(std::system(command.c_str()), 0);
    fs::remove(program);
}

// A ZIP file of large stored members that takes no room on disk: the members' data are holes.
// Deleting the first member makes the archiver copy all the others, which takes seconds.
constexpr int SparseMembers = 6;
constexpr long SparseMemberSize = 256L << 20;

void WriteSparseArchive(const fs::path& zip)
{
    std::string script = R"(import struct, sys, zlib
path, count, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
crc, chunk = 0, bytes(1 << 20)
for _ in range(size >> 20):
    crc = zlib.crc32(chunk, crc)
entries = []
with open(path, 'wb') as f:
    for i in range(count):
        name = ('part%d.bin' % i).encode()
        entries.append((name, f.tell()))
        f.write(struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, 0, 0, 0x21, crc, size, size, len(name), 0) + name)
        f.seek(size, 1)
    start = f.tell()
    for name, offset in entries:
        f.write(struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 20, 0, 0, 0, 0x21, crc, size, size,
                            len(name), 0, 0, 0, 0, 0, offset) + name)
    f.write(struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, count, count, f.tell() - start, start, 0))
)";
    fs::path program = zip.parent_path() / "sparse.py";
    std::ofstream(program) << script;
    std::string command = "python3 '" + program.string() + "' '" + zip.string() + "' "
                          + std::to_string(SparseMembers) + " " + std::to_string(SparseMemberSize);
    ASSERT_EQ(std::system(command.c_str()), 0);
    fs::remove(program);
}

// What says that a file was not touched: the same file (not one renamed over it), the same
// size and time.
struct Identity {
    ino_t Inode;
    off_t Size;
    struct timespec Modified;
};

Identity IdentityOf(const std::string& path)
{
    struct stat st = {};
    stat(path.c_str(), &st);
    return Identity{st.st_ino, st.st_size, st.st_mtim};
}

bool Same(const Identity& a, const Identity& b)
{
    return a.Inode == b.Inode && a.Size == b.Size && a.Modified.tv_sec == b.Modified.tv_sec
           && a.Modified.tv_nsec == b.Modified.tv_nsec;
}

bool WholeForInfoZip(const std::string& zip)
{
    return std::system(("unzip -tqq '" + zip + "' >/dev/null 2>&1").c_str()) == 0;
}

std::vector<std::string> EntriesOf(const fs::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool LastOutputIsAListing()
{
    for (OutputLine* line = OutputLines.Head; line != nullptr; line = line->Next)
        if (std::string(line->Text).rfind("Listing ZIP:", 0) == 0)
            return true;
    return false;
}

}  // namespace

class RealStopTest : public ProgressTest {
protected:
    // Stop is clicked as soon as the window shows.
    void StopWhenShown()
    {
        Watch([this](HWND window) { ClickStop(window); });
    }
};

struct AddStopCase {
    const char* Name;
    USHORT DeleteOriginal;
};

void PrintTo(const AddStopCase& c, std::ostream* out) { *out << c.Name; }

class AddStopTest : public RealStopTest, public ::testing::WithParamInterface<AddStopCase> {};

TEST_P(AddStopTest, StoppedAddLeavesTheZipWholeAndTheFilesWhereTheyWere)
{
    StartOn(Two);
    fs::path slow = fs::path(Work()) / "slow.txt";
    WriteSlowText(slow);
    auto size = fs::file_size(slow);
    StopWhenShown();
    pmtest::answerDialog(IDD_ADD).setText(IDC_ADD_NAME, "slow.txt").check(IDC_ADD_SIZE)
        .check(IDC_ADD_DELETE_ORIGINAL, GetParam().DeleteOriginal).press(DID_OK_BUTTON);
    pmtest::answerMessageBox(0).expectText("Stopped.").expectText("The list shows what the ZIP file holds now.")
        .press(MBID_OK);
    ChooseMenu(IDM_ADD);
    Settle();
    ASSERT_FALSE(sights.empty()) << "the add ended before it could be stopped";
    EXPECT_TRUE(WholeForInfoZip(zip));
    EXPECT_EQ(InfoZipMembers(zip), (std::vector<std::string>{"one.txt", "two.txt"}));
    ASSERT_TRUE(fs::exists(slow)) << "the original of the move is gone";
    EXPECT_EQ(fs::file_size(slow), size);
    EXPECT_EQ(EntriesOf(Work()), (std::vector<std::string>{"big.zip", "slow.txt"})) << "a temporary file was left";
    EXPECT_TRUE(LastOutputIsAListing()) << "the list was not read again";
    EXPECT_EQ(Names(), (std::vector<std::string>{"one.txt", "two.txt"}));
}

const AddStopCase AddStopCases[] = {{"Add", 0}, {"Move", 1}};

INSTANTIATE_TEST_SUITE_P(Kinds, AddStopTest, ::testing::ValuesIn(AddStopCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RealStopTest, StoppedExtractionLeavesOnlyWholeFiles)
{
    WritePastFirstRun();
    zip = Work() + "/many.zip";
    WriteManyArchive(zip);
    ASSERT_EQ(Start({"many.zip"}), 1);
    StopWhenShown();
    fs::path out = root / "out";
    pmtest::answerDialog(IDD_EXTRACT).setText(IDC_EXTRACT_TO, out.string()).check(IDC_EXTRACT_ALL)
        .check(IDC_EXTRACT_PATHNAMES, 1).press(DID_OK_BUTTON);
    pmtest::answerMessageBox(0).expectText("Stopped.").press(MBID_OK);
    ChooseMenu(IDM_EXTRACT);
    Settle();
    ASSERT_FALSE(sights.empty()) << "the extraction ended before it could be stopped";
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        std::string name = entry.path().filename().string();
        ASSERT_EQ(name.size(), 10u) << "not a member: " << entry.path();
        int number = std::atoi(name.substr(1, 5).c_str());
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), ManyContent(number)) << entry.path();
    }
    EXPECT_LT(files, ManyMembers) << "the extraction was not stopped";
    EXPECT_TRUE(WholeForInfoZip(zip));
    EXPECT_EQ(Busy, 0);
}

// Stopped while it writes the new ZIP file: the old one stays exactly as it was, and no
// temporary file is left beside it.
TEST_F(RealStopTest, StoppedDeleteLeavesTheZipAsItWas)
{
    WritePastFirstRun();
    zip = Work() + "/sparse.zip";
    WriteSparseArchive(zip);
    ASSERT_EQ(Start({"sparse.zip"}), 1);
    ASSERT_EQ(Lines().size(), static_cast<std::size_t>(SparseMembers));
    Identity before = IdentityOf(zip);
    StopWhenShown();
    pmtest::answerDialog(IDD_DELETE).check(IDC_DELETE_FILES).setText(IDC_DELETE_SPEC, "part0.bin")
        .press(DID_OK_BUTTON);
    pmtest::answerMessageBox(0).expectText("Stopped.").expectText("The list shows what the ZIP file holds now.")
        .press(MBID_OK);
    ChooseMenu(IDM_DELETE);
    Settle();
    ASSERT_FALSE(sights.empty()) << "the delete ended before it could be stopped";
    EXPECT_TRUE(Same(IdentityOf(zip), before)) << "the ZIP file was changed";
    EXPECT_EQ(EntriesOf(Work()), std::vector<std::string>{"sparse.zip"}) << "a temporary file was left";
    EXPECT_EQ(InfoZipMembers(zip).size(), static_cast<std::size_t>(SparseMembers));
    EXPECT_TRUE(LastOutputIsAListing()) << "the list was not read again";
    EXPECT_EQ(Lines().size(), static_cast<std::size_t>(SparseMembers));
}
