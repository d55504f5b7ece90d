// Dialog 600, "Delete": the selected members or those matching a typed specification.
#include "dlgres.h"
#include "ids.h"
#include "pmwin.h"

namespace {

constexpr ULONG ButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG HelpStyle = ButtonStyle | BS_HELP;
constexpr ULONG RadioStyle = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
constexpr ULONG FieldStyle = WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_MARGIN | ES_AUTOSCROLL;

// Both radio buttons belong to the group that "Selected files" opens. The entry field's WS_GROUP
// closes that group, so the arrow keys switch only between the two choices. The field starts at x
// 44, just after the "Files:" button, which ends at x 39.
constexpr DLGITEMDEF DeleteDialogItems[] = {
    {WC_BUTTON, "Selected files", RadioStyle | WS_GROUP, IDC_DELETE_SELECTED, 0, 22, 73, 10},
    {WC_BUTTON, "Files:", RadioStyle, IDC_DELETE_FILES, 0, 37, 39, 10},
    {WC_ENTRYFIELD, "", FieldStyle | WS_GROUP, IDC_DELETE_SPEC, 44, 39, 89, 8},
    {WC_BUTTON, "Delete", ButtonStyle | BS_DEFAULT, DID_OK_BUTTON, 3, 6, 40, 14},
    {WC_BUTTON, "Cancel", ButtonStyle, DID_CANCEL_BUTTON, 53, 6, 40, 14},
    {WC_BUTTON, "Help", HelpStyle, IDC_DELETE_HELP, 103, 6, 40, 14},
};

}  // namespace

// The item count comes from the array (six here), so adding or removing a row needs no other
// change.
const DLGTEMPLATEDEF DeleteDialogTemplate = {
    "Delete",
    FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
    0,
    12, 24, 148, 58,
    DeleteDialogItems,
    sizeof DeleteDialogItems / sizeof DeleteDialogItems[0],
};
