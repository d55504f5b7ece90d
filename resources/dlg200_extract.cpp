// Dialog 200, "Extract": the target directory, which members, and the two extraction switches.
#include "dlgres.h"
#include "ids.h"
#include "pmwin.h"

namespace {

constexpr ULONG ButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// Unlike the other dialogs' Help buttons, this one lacks BS_NOPOINTERFOCUS, so a click can move
// the focus onto it.
constexpr ULONG HelpStyle = ButtonStyle | BS_HELP;
constexpr ULONG RadioStyle = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
constexpr ULONG CheckStyle = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// Labels are plain text aligned to the top left.
constexpr ULONG TextStyle = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP;
// A group box is a static drawn as a titled frame.
constexpr ULONG GroupStyle = WS_VISIBLE | SS_GROUPBOX;
constexpr ULONG FieldStyle = WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_MARGIN | ES_AUTOSCROLL;

// WS_GROUP starts new groups at "To:", at the "Files" box and at the first check box. The Extract
// button uses DID_OK_BUTTON and is the default. The destination field starts with sample text.
constexpr DLGITEMDEF ExtractDialogItems[] = {
    {WC_STATIC, "To:", TextStyle | WS_GROUP, DLGITEM_NOID, 7, 87, 20, 8},
    {WC_ENTRYFIELD, "c:\\directory", FieldStyle, IDC_EXTRACT_TO, 27, 87, 102, 8},
    {WC_STATIC, "Files", GroupStyle | WS_GROUP, DLGITEM_NOID, 5, 43, 127, 40},
    {WC_BUTTON, "All files", RadioStyle, IDC_EXTRACT_ALL, 8, 65, 86, 10},
    {WC_BUTTON, "Files:", RadioStyle, IDC_EXTRACT_FILES, 8, 55, 38, 10},
    {WC_ENTRYFIELD, "", FieldStyle, IDC_EXTRACT_SPEC, 49, 57, 76, 8},
    {WC_BUTTON, "Selected files", RadioStyle, IDC_EXTRACT_SELECTED, 8, 45, 99, 10},
    {WC_BUTTON, "Overlay newer files only", CheckStyle | WS_GROUP, IDC_EXTRACT_NEWER, 8, 31, 115, 10},
    {WC_BUTTON, "Use pathnames", CheckStyle, IDC_EXTRACT_PATHNAMES, 8, 21, 115, 10},
    {WC_BUTTON, "Extract", ButtonStyle | BS_DEFAULT, DID_OK_BUTTON, 4, 3, 38, 13},
    {WC_BUTTON, "Cancel", ButtonStyle, DID_CANCEL_BUTTON, 48, 3, 38, 13},
    {WC_BUTTON, "Help", HelpStyle, IDC_EXTRACT_HELP, 92, 3, 38, 13},
};

}  // namespace

// This dialog sits further right and higher than the others, at 117, 58.
const DLGTEMPLATEDEF ExtractDialogTemplate = {
    "Extract",
    FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
    0,
    117, 58, 136, 100,
    ExtractDialogItems,
    sizeof ExtractDialogItems / sizeof ExtractDialogItems[0],
};
