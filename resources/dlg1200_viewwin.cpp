// Dialog 1200, "View": the resizable window that shows a member's text or the last command's output.
#include "dlgres.h"
#include "ids.h"
#include "pmwin.h"

namespace {

constexpr ULONG ButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// Clicking these leaves the focus in the text, where a selection is being made or asked about.
constexpr ULONG PointerlessStyle = ButtonStyle | BS_NOPOINTERFOCUS;
// Tab moves on rather than typing; lines are never wrapped, so long ones scroll sideways.
constexpr ULONG TextStyle = WS_VISIBLE | WS_TABSTOP | WS_GROUP | MLS_BORDER | MLS_VSCROLL
                            | MLS_HSCROLL | MLS_READONLY | MLS_IGNORETAB;

constexpr DLGITEMDEF ViewWindowItems[] = {
    {WC_MLE, "", TextStyle, IDC_VIEW_TEXT, 3, 16, 269, 122},
    {WC_BUTTON, "OK", ButtonStyle | BS_DEFAULT, DID_OK_BUTTON, 15, 1, 40, 14},
    {WC_BUTTON, "View Next", ButtonStyle, IDC_VIEW_NEXT, 69, 1, 54, 14},
    {WC_BUTTON, "Clipboard Copy", PointerlessStyle, IDC_VIEW_COPY, 134, 1, 76, 14},
    {WC_BUTTON, "Help", PointerlessStyle | BS_HELP, IDC_VIEW_HELP, 220, 1, 40, 14},
};

}  // namespace

// Sizing border and maximize button, no minimize button: the window is modal.
const DLGTEMPLATEDEF ViewWindowTemplate = {
    "View",
    FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MAXBUTTON,
    0,
    12, 6, 276, 141,
    ViewWindowItems,
    sizeof ViewWindowItems / sizeof ViewWindowItems[0],
};
