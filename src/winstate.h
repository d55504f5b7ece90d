// Window-state and menu helpers: the busy state, button and menu enabling, the sort check
// mark, and the main window's stored placement.
#pragma once

#include "pmwin.h"

void SetBusy();
void ClearBusy();
void UpdateButtons();
void UpdateMenuStates();
BOOL SetMenuItemEnabled(USHORT id, BOOL enable);
BOOL SetMenuItemChecked(USHORT id, BOOL check);
void SavePlacement();

// Where a failure inside the busy input filter is reported: the running loop's module and
// the lines of its pointer and activation calls.
struct BusyFilterLines {
    const char* module;
    USHORT pointerLine;
    USHORT activateLine;
};
void ApplyBusyFilter(QMSG* message, const BusyFilterLines& where);
