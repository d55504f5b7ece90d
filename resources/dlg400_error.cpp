// Dialog 400, "Error": the explanation of a failed archiver run and the way to its output.
#include "ids.h"
#include "pmwin.h"
#include "resources.h"

namespace {

// All four buttons share this style; each adds BS_DEFAULT or BS_HELP where it needs it.
constexpr ULONG ButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// The explanation is read-only with both scroll bars, so a long text can be read but not edited.
// MLS_IGNORETAB lets Tab leave the text rather than be typed into it.
constexpr ULONG TextStyle = WS_VISIBLE | WS_TABSTOP | WS_GROUP | MLS_BORDER | MLS_VSCROLL
                            | MLS_HSCROLL | MLS_READONLY | MLS_IGNORETAB;

// The text fills y 20 to 60 of the 66-high dialog, above the buttons at y 2 to 16.
constexpr DLGITEMDEF ErrorDialogItems[] = {
    {WC_MLE, "", TextStyle, IDC_ERROR_TEXT, 1, 20, 225, 40},
    {WC_BUTTON, "OK", ButtonStyle | BS_DEFAULT, DID_OK_BUTTON, 5, 2, 40, 14},
    {WC_BUTTON, "View command output", ButtonStyle, IDC_ERROR_VIEW_OUTPUT, 65, 2, 105, 14},
    {WC_BUTTON, "Help", ButtonStyle | BS_HELP, IDC_ERROR_HELP, 182, 2, 40, 14},
};

}  // namespace

const DLGTEMPLATEDEF ErrorDialogTemplate = {
    "Error",
    FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
    0,
    12, 6, 230, 66,
    ErrorDialogItems,
    sizeof ErrorDialogItems / sizeof ErrorDialogItems[0],
};
