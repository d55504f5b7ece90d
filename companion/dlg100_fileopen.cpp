// Dialog 100, "Open": the file-open dialog's template, kept among veska.so's own resources.
#include "fileopen.h"

#include "ids.h"
#include "pmwin.h"

namespace {

constexpr ULONG ButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG TextStyle = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP;
constexpr ULONG FieldStyle = WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_MARGIN | ES_AUTOSCROLL;
constexpr ULONG ListStyle = WS_VISIBLE | WS_TABSTOP | LS_HORZSCROLL;

// The Help button is a plain push button: its command goes to the caller's help callback
// with this dialog's window, not to the help table.
constexpr DLGITEMDEF FileOpenItems[] = {
    {WC_STATIC, "File name:", TextStyle | WS_GROUP, DLGITEM_NOID, 6, 130, 46, 8},
    {WC_ENTRYFIELD, "", FieldStyle, IDC_FILEOPEN_NAME, 54, 130, 188, 8},
    {WC_STATIC, "Directory:", TextStyle, DLGITEM_NOID, 6, 118, 46, 8},
    {WC_STATIC, "", TextStyle, IDC_FILEOPEN_DIRECTORY, 54, 118, 188, 8},
    {WC_STATIC, "", TextStyle, IDC_FILEOPEN_FILTER, 6, 104, 116, 8},
    {WC_LISTBOX, "", ListStyle | WS_GROUP, IDC_FILEOPEN_FILES, 6, 24, 116, 78},
    {WC_STATIC, "Directories:", TextStyle, DLGITEM_NOID, 128, 104, 116, 8},
    {WC_LISTBOX, "", ListStyle, IDC_FILEOPEN_DIRS, 128, 24, 116, 78},
    {WC_BUTTON, "OK", ButtonStyle | BS_DEFAULT | WS_GROUP, DID_OK, 6, 4, 40, 14},
    {WC_BUTTON, "Cancel", ButtonStyle, DID_CANCEL, 54, 4, 40, 14},
    {WC_BUTTON, "Help", ButtonStyle | BS_NOPOINTERFOCUS, IDC_FILEOPEN_HELP, 204, 4, 40, 14},
};

}  // namespace

const DLGTEMPLATEDEF FileOpenTemplate = {
    "Open",
    FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
    0,
    40, 40, 250, 144,
    FileOpenItems,
    sizeof FileOpenItems / sizeof FileOpenItems[0],
};

const PMRESOURCE FileOpenResources[] = {
    {RT_DIALOG, IDD_FILEOPEN, &FileOpenTemplate},
};
const USHORT FileOpenResourceCount = sizeof FileOpenResources / sizeof FileOpenResources[0];
