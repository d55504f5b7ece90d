// The member choice that the Extract, Delete and View dialogs share: the members selected in the
// main window, or those a typed text names.
#pragma once

#include "pmtypes.h"

// The state of a radio button or check box, 0 or 1.
USHORT IsChecked(HWND dialog, USHORT id);

struct MemberChoice {
    USHORT Selected;   // the "Selected files" radio button
    USHORT Typed;      // the radio button in front of the entry field
    USHORT Field;      // the entry field
};

// With lines selected in the main window, "Selected files" is chosen and the field disabled;
// otherwise the typed choice is, "Selected files" is disabled and the field shows the path of
// the member under the cursor (empty when none). TRUE when "Selected files" was chosen.
BOOL InitMemberChoice(HWND dialog, const MemberChoice& choice, const char* module);
// The field is enabled exactly while the typed choice is.
void FollowMemberChoice(HWND dialog, const MemberChoice& choice, const char* module);
