// Dialog 700, "About VESKA": the program's name, its version and the archivers it works with.
#include "dlgres.h"
#include "ids.h"
#include "pmwin.h"

namespace {

constexpr ULONG ButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// BS_NOPOINTERFOCUS leaves the focus where it was when Help is clicked with the mouse.
constexpr ULONG HelpStyle = ButtonStyle | BS_HELP | BS_NOPOINTERFOCUS;
constexpr ULONG CentredText = WS_VISIBLE | SS_TEXT | DT_CENTER | DT_TOP;

// Adjacent string literals join at compile time, so VESKA_VERSION has to expand to a string
// literal. The two buttons are 40 wide at x 40 and x 120. They leave gaps of 40 before, between
// and after them in the 200-wide dialog.
constexpr DLGITEMDEF AboutDialogItems[] = {
    {WC_STATIC, "VESKA", CentredText, DLGITEM_NOID, 4, 76, 192, 8},
    {WC_STATIC, "A ZIP file manager", CentredText, DLGITEM_NOID, 4, 66, 192, 8},
    {WC_STATIC, "Version " VESKA_VERSION, CentredText, DLGITEM_NOID, 4, 56, 192, 8},
    {WC_STATIC, "ZIP files are read and written by the", CentredText, DLGITEM_NOID, 4, 40, 192, 8},
    {WC_STATIC, "archivers pkzip2 and pkunzip2.", CentredText, DLGITEM_NOID, 4, 31, 192, 8},
    {WC_BUTTON, "OK", ButtonStyle | BS_DEFAULT, DID_OK_BUTTON, 40, 6, 40, 14},
    {WC_BUTTON, "Help", HelpStyle, IDC_ABOUT_HELP, 120, 6, 40, 14},
};

}  // namespace

// The count comes from sizeof, seven items here.
const DLGTEMPLATEDEF AboutDialogTemplate = {
    "About VESKA",
    FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
    0,
    12, 38, 200, 90,
    AboutDialogItems,
    sizeof AboutDialogItems / sizeof AboutDialogItems[0],
};
