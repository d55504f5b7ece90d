// Internal: per-thread storage of the last failed platform call's error.
#include "pm_lasterror.h"

#include <string>

namespace {
thread_local ULONG lastId = 0;
thread_local std::string lastText;
}

void PmSetLastError(ULONG errorId, const char* text)
{
    lastId = errorId;
    lastText = text ? text : "";
}

void PmClearLastError()
{
    lastId = 0;
    lastText.clear();
}

ULONG PmLastErrorId() { return lastId; }

const char* PmLastErrorText() { return lastText.c_str(); }
