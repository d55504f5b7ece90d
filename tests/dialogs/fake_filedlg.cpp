// A stand-in veska.so whose FILEOPENDLG fails with a result that is neither 0 nor 1.
#include "pmtypes.h"

namespace {
constexpr USHORT SomeFailure = 7;
}

extern "C" __attribute__((visibility("default"))) USHORT FILEOPENDLG(
    HWND, HWND, PCSZ, PCSZ, USHORT, void (*)(HWND), PSZ, PUSHORT, PCSZ, PUSHORT, USHORT, USHORT,
    USHORT, HMODULE, ULONG)
{
    return SomeFailure;
}
