// Internal: seams between the window system and the other platform services (help).
#pragma once

#include "pmtypes.h"

class QWidget;

// Called when F1 is pressed (with the active window and the id of the focus window, or of
// the highlighted menu item while a menu is open) and when a BS_HELP button is pressed (with
// the active window and the id of the focus window, which the button did not take).
typedef void (*PMHELPHOOK)(HWND hwndActive, USHORT idFocusOrMenuItem);
void PmSetHelpHook(PMHELPHOOK hook);

// The Qt widget behind a window (none for object windows and stale handles), e.g. to parent
// a help window to the active frame.
QWidget* PmWidgetFromHwnd(HWND hwnd);
