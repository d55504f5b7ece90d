// Dialog 1400, "Progress": what a long archiver command is doing, and the Stop button that ends it.
#include "dlgres.h"
#include "ids.h"
#include "pmwin.h"
#include "resources.h"

namespace {

constexpr ULONG ButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr ULONG HelpStyle = ButtonStyle | BS_HELP | BS_NOPOINTERFOCUS;
constexpr ULONG LineStyle = WS_VISIBLE | SS_TEXT | DT_LEFT | DT_VCENTER;
// Shown only when the command's whole amount of work is known.
constexpr ULONG BarStyle = 0;

constexpr DLGITEMDEF ProgressWindowItems[] = {
    {WC_STATIC, "", LineStyle, IDC_PROGRESS_ACTION, 6, 68, 208, 9},
    {WC_STATIC, "", LineStyle, IDC_PROGRESS_MEMBER, 6, 56, 208, 9},
    {WC_STATIC, "", LineStyle, IDC_PROGRESS_COUNT, 6, 44, 208, 9},
    {WC_PROGRESS, "", BarStyle, IDC_PROGRESS_BAR, 6, 27, 208, 12},
    {WC_BUTTON, "Stop", ButtonStyle, IDC_PROGRESS_STOP, 6, 5, 50, 14},
    {WC_BUTTON, "Help", HelpStyle, IDC_PROGRESS_HELP, 164, 5, 50, 14},
};

}  // namespace

// No minimize or maximize button: the window lives only as long as its command.
const DLGTEMPLATEDEF ProgressWindowTemplate = {
    "Progress",
    FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
    0,
    12, 38, 220, 80,
    ProgressWindowItems,
    sizeof ProgressWindowItems / sizeof ProgressWindowItems[0],
};

// The lines the program writes into the window: what the command does to which ZIP file (%s),
// and what its count counts.
const ProgressActionText ProgressActionTexts[] = {
    {ProgressRunning, "Running the archiver on %s", "member", "members"},
    {ProgressListing, "Listing %s", "member", "members"},
    {ProgressAdding, "Adding to %s", "file", "files"},
    {ProgressDeleting, "Deleting from %s", "member", "members"},
    {ProgressExtracting, "Extracting from %s", "member", "members"},
    {ProgressViewing, "Viewing a member of %s", "member", "members"},
};
const USHORT ProgressActionTextCount = sizeof ProgressActionTexts / sizeof ProgressActionTexts[0];

// The member line before the first member, while the ZIP file is written, and after Stop.
const char ProgressStartingText[] = "Starting...";
const char ProgressWritingText[] = "Writing the ZIP file";
const char ProgressStoppingText[] = "Stopping...";
