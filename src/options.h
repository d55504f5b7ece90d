// The settings record kept in memory and stored whole in the profile, and its storage.
#pragma once

#include "pmtypes.h"
#include "pmwin.h"

#include <bit>
#include <cstddef>

static_assert(std::endian::native == std::endian::little,
              "the stored settings record is little-endian as it lies in memory");

#pragma pack(push, 2)
// The settings record. Its bytes are a file format: fields never move.
struct OptionsRecord {
    USHORT SortCommand;          // menu command of the sort order: 12, 13, 14, 15 or 41
    USHORT Compression;          // 17 size (-ex); anything else speed (-es)
    USHORT AddAction;            // 1 add, 2 freshen, anything else update
    USHORT DeleteAfterAdd;
    USHORT RecurseSubdirs;
    USHORT StoreRecursedPaths;
    USHORT StoreSpecifiedPaths;
    USHORT OverlayNewerOnly;
    USHORT UsePathnames;
    USHORT LowercaseNames;
    USHORT Reserved;             // always the distribution default's value
    USHORT LogCommands;
    USHORT ExtractToSpecified;
    USHORT AutoOpenDialog;
    USHORT ChangeDirOnDrop;
    USHORT ViewPlacementSaved;
    SWP ViewPlacement;           // the View output window's last placement
};
#pragma pack(pop)

constexpr std::size_t OptionsSize = 50;
static_assert(sizeof(OptionsRecord) == OptionsSize);
static_assert(offsetof(OptionsRecord, Reserved) == 20);
static_assert(offsetof(OptionsRecord, ViewPlacement) == 32);

extern OptionsRecord Options;
extern const OptionsRecord DistributionDefaults;

// Profile application and keys, exactly as stored.
extern const char ProfileApp[];
extern const char KeyVersion[];
extern const char KeyOptions[];
extern const char KeyExtractTo[];
extern const char KeyPkzip[];
extern const char KeyPkunzip[];
extern const char KeyCx[];
extern const char KeyCy[];
extern const char KeySwpFrame[];
constexpr USHORT OptionsVersion = 3;

constexpr USHORT CompressionSize = 17;    // "-ex"
constexpr USHORT CompressionSpeed = 18;   // "-es"
constexpr USHORT AddActionAdd = 1;
constexpr USHORT AddActionFreshen = 2;
constexpr USHORT AddActionUpdate = 3;

// 1 to go on, 0 when the first-run Introduction dialog was cancelled.
USHORT LoadOptions();
// Reads the stored settings when the profile holds the current version; false on a first run.
BOOL LoadStoredOptions();
void SaveOptions();
void RestoreDefaultOptions();
void SaveProgramLocations();
