// Dialog 2100, "Program locations": the archiver and the extractor VESKA runs.
#include "dlgres.h"
#include "ids.h"
#include "pmwin.h"

namespace {

// Push buttons are visible tab stops.
constexpr ULONG ButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// Help keeps the focus where it was when clicked.
constexpr ULONG HelpStyle = ButtonStyle | BS_HELP | BS_NOPOINTERFOCUS;
// Labels are left- and top-aligned text.
constexpr ULONG TextStyle = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP;
constexpr ULONG FieldStyle = WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_MARGIN | ES_AUTOSCROLL;

// The PKUNZIP field starts further right than the PKZIP one, at 53 instead of 37, because its
// label is 44 wide instead of 30; both fields end at 182, since 37 + 145 and 53 + 129 are both
// 182.
constexpr DLGITEMDEF LocationsDialogItems[] = {
    {WC_STATIC, "PKZIP:", TextStyle, DLGITEM_NOID, 3, 40, 30, 8},
    {WC_STATIC, "PKUNZIP:", TextStyle, DLGITEM_NOID, 3, 25, 44, 8},
    {WC_ENTRYFIELD, "", FieldStyle, IDC_LOCATIONS_PKZIP, 37, 40, 145, 8},
    {WC_ENTRYFIELD, "", FieldStyle, IDC_LOCATIONS_PKUNZIP, 53, 25, 129, 8},
    {WC_BUTTON, "OK", ButtonStyle | BS_DEFAULT, DID_OK_BUTTON, 15, 3, 40, 14},
    {WC_BUTTON, "Cancel", ButtonStyle, DID_CANCEL_BUTTON, 79, 3, 40, 14},
    {WC_BUTTON, "Help", HelpStyle, IDC_LOCATIONS_HELP, 139, 3, 40, 14},
};

}  // namespace

// The count is derived from the table's size.
const DLGTEMPLATEDEF LocationsDialogTemplate = {
    "Program locations",
    FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
    0,
    12, 6, 193, 55,
    LocationsDialogItems,
    sizeof LocationsDialogItems / sizeof LocationsDialogItems[0],
};
