// Dialog 800, "View": the selected members or one typed member to view.
#include "dlgres.h"
#include "ids.h"
#include "pmwin.h"

namespace {

constexpr ULONG ButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG HelpStyle = ButtonStyle | BS_HELP | BS_NOPOINTERFOCUS;
constexpr ULONG RadioStyle = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
constexpr ULONG FieldStyle = WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_MARGIN | ES_AUTOSCROLL;

// The two radio buttons are one group; the field starts the next, so arrows stay between them.
constexpr DLGITEMDEF ViewSelectionItems[] = {
    {WC_BUTTON, "Selected files", RadioStyle | WS_GROUP, IDC_VIEW_SELECTED, 0, 22, 73, 10},
    {WC_BUTTON, "File:", RadioStyle, IDC_VIEW_FILE, 0, 37, 39, 10},
    {WC_ENTRYFIELD, "", FieldStyle | WS_GROUP, IDC_VIEW_NAME, 44, 39, 89, 8},
    {WC_BUTTON, "View", ButtonStyle | BS_DEFAULT, DID_OK_BUTTON, 3, 6, 40, 14},
    {WC_BUTTON, "Cancel", ButtonStyle, DID_CANCEL_BUTTON, 53, 6, 40, 14},
    {WC_BUTTON, "Help", HelpStyle, IDC_VIEW_SELECTION_HELP, 103, 6, 40, 14},
};

}  // namespace

const DLGTEMPLATEDEF ViewSelectionTemplate = {
    "View",
    FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
    0,
    12, 24, 148, 57,
    ViewSelectionItems,
    sizeof ViewSelectionItems / sizeof ViewSelectionItems[0],
};
