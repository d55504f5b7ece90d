// Dialog 2000, "Configuration": where Extract puts files, and four switches.
#include "dlgres.h"
#include "ids.h"
#include "pmwin.h"

namespace {

constexpr ULONG ButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG HelpStyle = ButtonStyle | BS_HELP | BS_NOPOINTERFOCUS;
// The radios share no tab stop; only the first radio in the table adds WS_TABSTOP.
constexpr ULONG RadioStyle = WS_VISIBLE | BS_AUTORADIOBUTTON;
// The table leaves the check boxes' tab stops open; they get one, so that the keyboard
// reaches every switch.
constexpr ULONG CheckStyle = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// makeStatic turns an SS_GROUPBOX static into a titled group box.
constexpr ULONG GroupStyle = WS_VISIBLE | SS_GROUPBOX;
// Entry fields are left-aligned with a margin and scroll as text is typed past the edge.
constexpr ULONG FieldStyle = WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_MARGIN | ES_AUTOSCROLL;

// The second radio has no text and is 14 wide; the entry field just right of it, at x 20, supplies
// its meaning. The group box spans y 62 to 99, enclosing both radios at 80 and 68.
constexpr DLGITEMDEF ConfigDialogItems[] = {
    {WC_STATIC, "Extract to", GroupStyle, DLGITEM_NOID, 3, 62, 189, 37},
    {WC_BUTTON, "Current subdirectory", RadioStyle | WS_TABSTOP, IDC_CONFIG_CURRENT, 7, 80, 101, 10},
    {WC_BUTTON, "", RadioStyle, IDC_CONFIG_SPECIFIED, 7, 68, 14, 10},
    {WC_ENTRYFIELD, "", FieldStyle, IDC_CONFIG_EXTRACT_TO, 20, 69, 167, 8},
    {WC_BUTTON, "Automatically show Open dialog box", CheckStyle, IDC_CONFIG_AUTO_OPEN, 3, 50, 169, 10},
    {WC_BUTTON, "Lowercase file names", CheckStyle, IDC_CONFIG_LOWERCASE, 3, 40, 109, 10},
    {WC_BUTTON, "Log all commands and error messages", CheckStyle, IDC_CONFIG_LOG, 3, 30, 183, 10},
    {WC_BUTTON, "Change directory when files are dropped", CheckStyle, IDC_CONFIG_CHANGE_DIR, 3, 20, 187, 10},
    {WC_BUTTON, "OK", ButtonStyle | BS_DEFAULT, DID_OK_BUTTON, 3, 3, 40, 14},
    {WC_BUTTON, "Cancel", ButtonStyle, DID_CANCEL_BUTTON, 75, 3, 40, 14},
    {WC_BUTTON, "Help", HelpStyle, IDC_CONFIG_HELP, 144, 3, 40, 14},
};

}  // namespace

// The item count follows the table through sizeof.
const DLGTEMPLATEDEF ConfigDialogTemplate = {
    "Configuration",
    FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
    0,
    33, 6, 196, 102,
    ConfigDialogItems,
    sizeof ConfigDialogItems / sizeof ConfigDialogItems[0],
};
