// Dialog 700, "About VESKA": the program's name, its version and the archivers it works with.
#include "dlgres.h"
#include "ids.h"
#include "pmwin.h"

namespace {

constexpr ULONG ButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG HelpStyle = ButtonStyle | BS_HELP | BS_NOPOINTERFOCUS;
constexpr ULONG CentredText = WS_VISIBLE | SS_TEXT | DT_CENTER | DT_TOP;

constexpr DLGITEMDEF AboutDialogItems[] = {
    {WC_STATIC, "VESKA", CentredText, DLGITEM_NOID, 4, 80, 184, 8},
    {WC_STATIC, "A ZIP file manager", CentredText, DLGITEM_NOID, 4, 70, 184, 8},
    {WC_STATIC, "Version 1.0.0", CentredText, DLGITEM_NOID, 4, 60, 184, 8},
    {WC_STATIC, "ZIP files are listed, packed and unpacked by the", CentredText, DLGITEM_NOID, 4, 44, 184, 8},
    {WC_STATIC, "archivers pkzip2 and pkunzip2, run through cmd.", CentredText, DLGITEM_NOID, 4, 34, 184, 8},
    {WC_BUTTON, "OK", ButtonStyle | BS_DEFAULT, DID_OK_BUTTON, 36, 6, 40, 14},
    {WC_BUTTON, "Help", HelpStyle, IDC_ABOUT_HELP, 116, 6, 40, 14},
};

}  // namespace

const DLGTEMPLATEDEF AboutDialogTemplate = {
    "About VESKA",
    FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
    0,
    12, 38, 192, 96,
    AboutDialogItems,
    sizeof AboutDialogItems / sizeof AboutDialogItems[0],
};
