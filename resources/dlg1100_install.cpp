// Dialog 1100, "Installation": the offer to register VESKA with the desktop.
#include "dlgres.h"
#include "ids.h"
#include "pmwin.h"

namespace {

// Push buttons here are visible tab stops.
constexpr ULONG ButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// Help adds BS_HELP and keeps the focus where it was on a click.
constexpr ULONG HelpStyle = ButtonStyle | BS_HELP | BS_NOPOINTERFOCUS;
// The text area is read-only and wraps words, and Tab leaves it instead of being typed.
constexpr ULONG TextStyle = WS_VISIBLE | WS_TABSTOP | MLS_WORDWRAP | MLS_READONLY | MLS_IGNORETAB;

// The text control starts empty in the template.
constexpr DLGITEMDEF InstallDialogItems[] = {
    {WC_BUTTON, "OK", ButtonStyle | BS_DEFAULT, DID_OK_BUTTON, 15, 5, 40, 14},
    {WC_BUTTON, "Cancel", ButtonStyle, DID_CANCEL_BUTTON, 102, 4, 40, 14},
    {WC_BUTTON, "Help", HelpStyle, IDC_INSTALL_HELP, 194, 4, 40, 14},
    {WC_MLE, "", TextStyle, IDC_INSTALL_TEXT, 5, 23, 239, 72},
};

}  // namespace

const DLGTEMPLATEDEF InstallDialogTemplate = {
    "Installation",
    FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
    0,
    12, 38, 248, 100,
    InstallDialogItems,
    sizeof InstallDialogItems / sizeof InstallDialogItems[0],
};
