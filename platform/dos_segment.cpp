// Segments: zero-filled memory blocks behind 16-bit selectors, for blocks handed between modules.
#include "pmdos.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// A selector is a slot index (low 12 bits, never 0) and the slot's generation (high 4 bits),
// so a selector that was freed is refused even after its slot is used again.
constexpr unsigned slotBits = 12;
constexpr unsigned slotCount = 1u << slotBits;
constexpr unsigned generationCount = 1u << (16 - slotBits);
constexpr ULONG defaultSegmentSize = 65536;
constexpr ULONG largestSegmentSize = 256u * 1024 * 1024;

struct Segment {
    unsigned char* base = nullptr;
    ULONG size = 0;
    unsigned generation = 0;
};

std::mutex tableLock;
// A plain array is never destroyed, so blocks kept for the whole run (the environment block)
// stay reachable, and usable by threads still running, until the process ends.
std::array<Segment, slotCount> table{};

SEL SelectorFor(unsigned slot) { return static_cast<SEL>((table[slot].generation << slotBits) | slot); }

Segment* Lookup(SEL sel)
{
    unsigned slot = sel & (slotCount - 1);
    if (slot == 0 || !table[slot].base || SelectorFor(slot) != sel)
        return nullptr;
    return &table[slot];
}

Segment* Containing(const void* p)
{
    auto address = static_cast<const unsigned char*>(p);
    for (Segment& segment : table)
        if (segment.base && address >= segment.base && address < segment.base + segment.size)
            return &segment;
    return nullptr;
}

}  // namespace

APIRET DosAllocSeg(ULONG cbSize, PSEL psel, USHORT fsAlloc)
{
    (void)fsAlloc;   // sharing and discarding have no meaning within one process
    if (!psel)
        return ERROR_INVALID_PARAMETER;
    ULONG size = cbSize == 0 ? defaultSegmentSize : cbSize;
    if (size > largestSegmentSize)
        return ERROR_NOT_ENOUGH_MEMORY;
    std::lock_guard<std::mutex> guard(tableLock);
    for (unsigned slot = 1; slot < slotCount; ++slot) {
        Segment& segment = table[slot];
        if (segment.base)
            continue;
        segment.base = static_cast<unsigned char*>(std::calloc(size, 1));
        if (!segment.base)
            return ERROR_NOT_ENOUGH_MEMORY;
        segment.size = size;
        segment.generation = (segment.generation + 1) % generationCount;
        *psel = SelectorFor(slot);
        return NO_ERROR;
    }
    return ERROR_NOT_ENOUGH_MEMORY;
}

APIRET DosFreeSeg(SEL sel)
{
    std::lock_guard<std::mutex> guard(tableLock);
    Segment* segment = Lookup(sel);
    if (!segment)
        return ERROR_ACCESS_DENIED;
    std::free(segment->base);
    segment->base = nullptr;
    segment->size = 0;
    return NO_ERROR;
}

PVOID PmSegmentAddress(SEL sel, ULONG offset)
{
    std::lock_guard<std::mutex> guard(tableLock);
    Segment* segment = Lookup(sel);
    if (!segment || offset > segment->size)
        return nullptr;
    return segment->base + offset;
}

SEL PmSegmentOf(const void* p)
{
    std::lock_guard<std::mutex> guard(tableLock);
    Segment* segment = p ? Containing(p) : nullptr;
    return segment ? SelectorFor(static_cast<unsigned>(segment - table.data())) : 0;
}

ULONG PmSegmentOffset(const void* p)
{
    std::lock_guard<std::mutex> guard(tableLock);
    Segment* segment = p ? Containing(p) : nullptr;
    return segment ? static_cast<ULONG>(static_cast<const unsigned char*>(p) - segment->base) : 0;
}
