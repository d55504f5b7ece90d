// A main window for the engine tests: frame with a menu, client, the four buttons and the list box.
#pragma once

#include "pmtypes.h"

#include <string>
#include <vector>

void CreateMainWindow();
void DestroyMainWindow();
std::vector<std::string> ListBoxLines();
void SelectLines(const std::vector<int>& indices);
BOOL MenuItemChecked(USHORT id);
BOOL MenuItemEnabled(USHORT id);
BOOL ButtonEnabled(USHORT id);
