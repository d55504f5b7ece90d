// Window-state and menu helpers: the busy state, button and menu enabling, the sort check
// mark, and the main window's stored placement.
#pragma once

#include "pmtypes.h"

void SetBusy();
void ClearBusy();
void UpdateButtons();
void UpdateMenuStates();
BOOL SetMenuItemEnabled(USHORT id, BOOL enable);
BOOL SetMenuItemChecked(USHORT id, BOOL check);
void SavePlacement();
