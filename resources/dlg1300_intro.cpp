// Dialog 1300, "VESKA": the first start's greeting, pointing to VESKA.TXT and the help.
#include "dlgres.h"
#include "ids.h"
#include "pmwin.h"

namespace {

// These are visible, tabbable push buttons.
constexpr ULONG ButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// A click on Help leaves the focus where it was.
constexpr ULONG HelpStyle = ButtonStyle | BS_HELP | BS_NOPOINTERFOCUS;
// This is a read-only, word-wrapping text area that Tab passes through.
constexpr ULONG TextStyle = WS_VISIBLE | WS_TABSTOP | MLS_WORDWRAP | MLS_READONLY | MLS_IGNORETAB;

// The template gives the text control no text.
constexpr DLGITEMDEF IntroDialogItems[] = {
    {WC_BUTTON, "OK", ButtonStyle | BS_DEFAULT, DID_OK_BUTTON, 15, 5, 40, 14},
    {WC_BUTTON, "Cancel", ButtonStyle, DID_CANCEL_BUTTON, 102, 4, 40, 14},
    {WC_BUTTON, "Help", HelpStyle, IDC_INTRO_HELP, 194, 4, 40, 14},
    {WC_MLE, "", TextStyle, IDC_INTRO_TEXT, 5, 23, 239, 72},
};

}  // namespace

const DLGTEMPLATEDEF IntroDialogTemplate = {
    "VESKA",
    FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
    0,
    12, 38, 248, 100,
    IntroDialogItems,
    sizeof IntroDialogItems / sizeof IntroDialogItems[0],
};
