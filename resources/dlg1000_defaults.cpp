// Dialog 1000, "Defaults": store the current settings or go back to the distribution's.
#include "dlgres.h"
#include "ids.h"
#include "pmwin.h"

namespace {

// Push buttons are visible tab stops.
constexpr ULONG ButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// Help also carries BS_NOPOINTERFOCUS, so clicking it does not move the focus onto it.
constexpr ULONG HelpStyle = ButtonStyle | BS_HELP | BS_NOPOINTERFOCUS;
// Each radio button has its own tab stop.
constexpr ULONG RadioStyle = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;

// Each entry gives class, text, style, id, then four numbers for position and size.
constexpr DLGITEMDEF DefaultsDialogItems[] = {
    {WC_BUTTON, "Save current options", RadioStyle, IDC_DEFAULTS_SAVE, 4, 33, 102, 10},
    {WC_BUTTON, "Restore distribution defaults", RadioStyle, IDC_DEFAULTS_RESTORE, 4, 22, 137, 10},
    {WC_BUTTON, "OK", ButtonStyle | BS_DEFAULT, DID_OK_BUTTON, 0, 4, 40, 14},
    {WC_BUTTON, "Cancel", ButtonStyle, DID_CANCEL_BUTTON, 53, 4, 40, 14},
    {WC_BUTTON, "Help", HelpStyle, IDC_DEFAULTS_HELP, 105, 4, 40, 14},
};

}  // namespace

// The item count is computed with sizeof, so adding an item needs no count change.
const DLGTEMPLATEDEF DefaultsDialogTemplate = {
    "Defaults",
    FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
    0,
    12, 42, 148, 48,
    DefaultsDialogItems,
    sizeof DefaultsDialogItems / sizeof DefaultsDialogItems[0],
};
