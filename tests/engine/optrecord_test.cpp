// The settings record's bytes: a file format that must not move.
#include "options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<unsigned char> Bytes(const OptionsRecord& record)
{
    std::vector<unsigned char> bytes(sizeof record);
    // Copies the raw bytes, padding included, so the tests see what the profile stores.
    std::memcpy(bytes.data(), &record, sizeof record);
    return bytes;
}

TEST(OptionsRecord, DistributionDefaultsAreTheDocumentedBytes)
{
    // Words 15, 18 and 1 come first, then ten zero bytes, then 1 at offsets 16, 18 and 20, then
    // zeros through byte 49. The size check guards the table itself.
    std::vector<unsigned char> expected = {0x0F, 0x00, 0x12, 0x00, 0x01, 0x00};
    expected.insert(expected.end(), 10, 0x00);
    expected.insert(expected.end(), {0x01, 0x00, 0x01, 0x00, 0x01, 0x00});
    expected.insert(expected.end(), 28, 0x00);
    ASSERT_EQ(expected.size(), 50u);
    EXPECT_EQ(Bytes(DistributionDefaults), expected);
}

TEST(OptionsRecord, FieldsLieAtTheirOffsets)
{
    struct Field {
        std::size_t offset;
        std::size_t expected;
    };
    // The placement fields lie in the order fs, cy, cx, y, x, followed by two 4-byte handles, with
    // no padding. It spans 18 bytes from offset 32, with hwnd at 46 to 49 ending the 50-byte
    // record.
    const Field fields[] = {
        {offsetof(OptionsRecord, SortCommand), 0},
        {offsetof(OptionsRecord, Compression), 2},
        {offsetof(OptionsRecord, AddAction), 4},
        {offsetof(OptionsRecord, DeleteAfterAdd), 6},
        {offsetof(OptionsRecord, RecurseSubdirs), 8},
        {offsetof(OptionsRecord, StoreRecursedPaths), 10},
        {offsetof(OptionsRecord, StoreSpecifiedPaths), 12},
        {offsetof(OptionsRecord, OverlayNewerOnly), 14},
        {offsetof(OptionsRecord, UsePathnames), 16},
        {offsetof(OptionsRecord, LowercaseNames), 18},
        {offsetof(OptionsRecord, Reserved), 20},
        {offsetof(OptionsRecord, LogCommands), 22},
        {offsetof(OptionsRecord, ExtractToSpecified), 24},
        {offsetof(OptionsRecord, AutoOpenDialog), 26},
        {offsetof(OptionsRecord, ChangeDirOnDrop), 28},
        {offsetof(OptionsRecord, ViewPlacementSaved), 30},
        {offsetof(OptionsRecord, ViewPlacement) + offsetof(SWP, fs), 32},
        {offsetof(OptionsRecord, ViewPlacement) + offsetof(SWP, cy), 34},
        {offsetof(OptionsRecord, ViewPlacement) + offsetof(SWP, cx), 36},
        {offsetof(OptionsRecord, ViewPlacement) + offsetof(SWP, y), 38},
        {offsetof(OptionsRecord, ViewPlacement) + offsetof(SWP, x), 40},
        {offsetof(OptionsRecord, ViewPlacement) + offsetof(SWP, hwndInsertBehind), 42},
        {offsetof(OptionsRecord, ViewPlacement) + offsetof(SWP, hwnd), 46},
    };
    for (const Field& f : fields)
        EXPECT_EQ(f.offset, f.expected);
    EXPECT_EQ(sizeof(OptionsRecord), 50u);
}

TEST(OptionsRecord, WordsAreLittleEndian)
{
    OptionsRecord record = DistributionDefaults;
    // With the low byte first, 0x1234 gives 34 then 12 at offsets 0 and 1, and hwnd 0xA1B2C3D4
    // puts D4 at 46 and A1 at 49.
    record.SortCommand = 0x1234;
    record.ViewPlacement.hwnd = 0xA1B2C3D4u;
    auto bytes = Bytes(record);
    EXPECT_EQ(bytes[0], 0x34);
    EXPECT_EQ(bytes[1], 0x12);
    EXPECT_EQ(bytes[46], 0xD4);
    EXPECT_EQ(bytes[49], 0xA1);
}

}  // namespace
