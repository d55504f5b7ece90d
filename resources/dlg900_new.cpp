// Dialog 900, "New file": the name of a ZIP file to create, below the current directory.
#include "dlgres.h"
#include "ids.h"
#include "pmwin.h"

namespace {

constexpr ULONG ButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG HelpStyle = ButtonStyle | BS_HELP | BS_NOPOINTERFOCUS;
constexpr ULONG TextStyle = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP;
constexpr ULONG FieldStyle = WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_MARGIN | ES_AUTOSCROLL;

// The static texts carry no WS_TABSTOP, so Tab moves only among the field and the three buttons.
// The directory text at y 38 starts empty, below its label at y 48 and above the field at y 23.
constexpr DLGITEMDEF NewDialogItems[] = {
    {WC_STATIC, "Zip:", TextStyle | WS_GROUP, DLGITEM_NOID, 4, 24, 28, 8},
    {WC_ENTRYFIELD, "", FieldStyle, IDC_NEW_NAME, 33, 23, 191, 8},
    {WC_BUTTON, "OK", ButtonStyle | BS_DEFAULT, DID_OK_BUTTON, 26, 3, 40, 14},
    {WC_BUTTON, "Cancel", ButtonStyle, DID_CANCEL_BUTTON, 99, 3, 40, 14},
    {WC_BUTTON, "Help", HelpStyle, IDC_NEW_HELP, 172, 3, 40, 14},
    {WC_STATIC, "", TextStyle, IDC_NEW_DIRECTORY, 4, 38, 221, 8},
    {WC_STATIC, "Current directory:", TextStyle, DLGITEM_NOID, 4, 48, 74, 8},
};

}  // namespace

// In this 233-wide dialog, the 191-wide field that starts at x 33 ends at x 224.
const DLGTEMPLATEDEF NewDialogTemplate = {
    "New file",
    FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
    0,
    12, 52, 233, 65,
    NewDialogItems,
    sizeof NewDialogItems / sizeof NewDialogItems[0],
};
