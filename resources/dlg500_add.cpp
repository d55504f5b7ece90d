// Dialog 500, "Add": the files to add and how, in the settings Add shares with a drop.
#include "dlgres.h"
#include "ids.h"
#include "pmwin.h"

namespace {

constexpr ULONG ButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG HelpStyle = ButtonStyle | BS_HELP;
constexpr ULONG RadioStyle = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
constexpr ULONG CheckStyle = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr ULONG TextStyle = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP;
constexpr ULONG GroupStyle = WS_VISIBLE | SS_GROUPBOX | WS_GROUP;
constexpr ULONG FieldStyle = WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_MARGIN | ES_AUTOSCROLL;

// The check boxes that follow a row of radio buttons start groups of their own, so that the
// arrow keys move among the radio buttons only.
constexpr DLGITEMDEF AddDialogItems[] = {
    {WC_STATIC, "Files:", TextStyle | WS_GROUP, DLGITEM_NOID, 4, 132, 25, 8},
    {WC_ENTRYFIELD, "No name", FieldStyle, IDC_ADD_NAME, 40, 132, 122, 8},
    {WC_STATIC, "Action", GroupStyle, DLGITEM_NOID, 4, 85, 155, 38},
    {WC_BUTTON, "Add", RadioStyle, IDC_ADD_ADD, 6, 104, 30, 10},
    {WC_BUTTON, "Freshen", RadioStyle, IDC_ADD_FRESHEN, 37, 104, 49, 10},
    {WC_BUTTON, "Update", RadioStyle, IDC_ADD_UPDATE, 97, 104, 45, 10},
    {WC_BUTTON, "delete original after adding", CheckStyle | WS_GROUP, IDC_ADD_DELETE_ORIGINAL, 7, 92, 130, 10},
    {WC_STATIC, "Compression", GroupStyle, DLGITEM_NOID, 4, 62, 155, 21},
    {WC_BUTTON, "Size", RadioStyle, IDC_ADD_SIZE, 14, 65, 32, 10},
    {WC_BUTTON, "Speed", RadioStyle, IDC_ADD_SPEED, 80, 65, 41, 10},
    {WC_BUTTON, "Recurse subdirectories", CheckStyle | WS_GROUP, IDC_ADD_RECURSE, 7, 47, 115, 10},
    {WC_BUTTON, "Store recursed pathnames", CheckStyle, IDC_ADD_RECURSED_PATHS, 7, 34, 128, 10},
    {WC_BUTTON, "Store specified pathnames", CheckStyle, IDC_ADD_SPECIFIED_PATHS, 7, 21, 129, 10},
    {WC_BUTTON, "Add", ButtonStyle | BS_DEFAULT, DID_OK_BUTTON, 9, 2, 38, 13},
    {WC_BUTTON, "Cancel", ButtonStyle, DID_CANCEL_BUTTON, 68, 2, 38, 13},
    {WC_BUTTON, "Help", HelpStyle, IDC_ADD_HELP, 123, 2, 38, 13},
};

}  // namespace

const DLGTEMPLATEDEF AddDialogTemplate = {
    "Add",
    FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
    0,
    145, 5, 167, 151,
    AddDialogItems,
    sizeof AddDialogItems / sizeof AddDialogItems[0],
};
