// The main window's menu bar and accelerator table (resource 1).
#include "ids.h"
#include "pmres.h"
#include "pmwin.h"
#include "resources.h"

namespace {

constexpr USHORT CodePage850 = 850;
// A MIS_SUBMENU entry opens the level-1 items listed after it, up to the next level-0 entry.
constexpr USHORT PullDown = MIS_TEXT | MIS_SUBMENU;
constexpr USHORT Item = MIS_TEXT;
// MIS_SYSCOMMAND sends Exit's SC_CLOSE as a WM_SYSCOMMAND, so the frame closes the same way as
// from its system menu.
constexpr USHORT SystemItem = MIS_TEXT | MIS_SYSCOMMAND;
constexpr USHORT Separator = MIS_SEPARATOR;
// Zero sets no attribute; only the separators carry MIA_DISABLED.
constexpr USHORT Enabled = 0;
// Separators carry no text and no command, so they all share id 0.
constexpr USHORT SeparatorId = 0;

// The first field is the nesting level: 0 for a menu-bar entry, 1 for an item of the pull-down
// above it. The text after \t is only displayed at the item's right; the keys that act are set by
// MainAccelerators. About VESKA appears under both File and Help with one id.
constexpr MENUITEMDEF MainMenuItems[] = {
    {0, PullDown, Enabled, IDM_FILE_MENU, "~File"},
    {1, Item, Enabled, IDM_NEW_ZIP, "~New Zip...\tCtrl+N"},
    {1, Item, Enabled, IDM_OPEN_ZIP, "~Open Zip...\tCtrl+O"},
    {1, Item, Enabled, IDM_CLOSE_ZIP, "~Close Zip...\tCtrl+C"},
    {1, Separator, MIA_DISABLED, SeparatorId, nullptr},
    {1, Item, Enabled, IDM_SELECT_ALL, "~Select all\tCtrl+/"},
    {1, Item, Enabled, IDM_DESELECT_ALL, "De~select all\tCtrl+\\"},
    {1, Separator, MIA_DISABLED, SeparatorId, nullptr},
    {1, SystemItem, Enabled, SC_CLOSE, "E~xit\tAlt+F4"},
    {1, Item, Enabled, IDM_ABOUT, "~About VESKA..."},

    {0, PullDown, Enabled, IDM_ACTIONS_MENU, "~Actions"},
    {1, Item, Enabled, IDM_ADD, "~Add...\tCtrl+A"},
    {1, Item, Enabled, IDM_DELETE, "~Delete...\tCtrl+D"},
    {1, Item, Enabled, IDM_EXTRACT, "~Extract...\tCtrl+E"},
    {1, Item, Enabled, IDM_VIEW, "~View...\tCtrl+V"},

    {0, PullDown, Enabled, IDM_OPTIONS_MENU, "~Options"},
    {1, Item, Enabled, IDM_SORT_DATE, "Sort by d~ate"},
    {1, Item, Enabled, IDM_SORT_EXTENSION, "Sort by ~extension"},
    {1, Item, Enabled, IDM_SORT_NAME, "Sort by ~name"},
    {1, Item, Enabled, IDM_SORT_ORIGINAL, "Sort by ~original order"},
    {1, Item, Enabled, IDM_SORT_SIZE, "Sort by ~size"},
    {1, Separator, MIA_DISABLED, SeparatorId, nullptr},
    {1, Item, Enabled, IDM_CONFIGURATION, "~Configuration..."},
    {1, Item, Enabled, IDM_DEFAULTS, "~Defaults..."},
    {1, Item, Enabled, IDM_INSTALL, "~Install..."},
    {1, Item, Enabled, IDM_PROGRAM_LOCATIONS, "~Program locations..."},
    {1, Item, Enabled, IDM_VIEW_LAST_OUTPUT, "~View last output..."},

    {0, PullDown, Enabled, IDM_HELP_MENU, "~Help"},
    {1, Item, Enabled, IDM_HELP_FOR_VESKA, "Help for ~VESKA...\tF1"},
    {1, Item, Enabled, IDM_HELP_FOR_HELP, "~Help for help..."},
    {1, Item, Enabled, IDM_KEYS_HELP, "~Keys help..."},
    {1, Item, Enabled, IDM_HELP_INDEX, "Help ~index..."},
    {1, Separator, MIA_DISABLED, SeparatorId, nullptr},
    {1, Item, Enabled, IDM_ABOUT, "~About VESKA..."},
};

// AF_CHAR matches the character a key produces, and AF_CONTROL requires Ctrl to be held.
constexpr USHORT CtrlChar = AF_CHAR | AF_CONTROL;

// Each row sends the same command id as the menu item that shows its key, so key and item reach
// one WM_COMMAND case: Ctrl+D sends IDM_DELETE, 8.
constexpr ACCEL MainAccelerators[] = {
    {CtrlChar, '/', IDM_SELECT_ALL},
    {CtrlChar, '\\', IDM_DESELECT_ALL},
    {CtrlChar, 'a', IDM_ADD},
    {CtrlChar, 'c', IDM_CLOSE_ZIP},
    {CtrlChar, 'd', IDM_DELETE},
    {CtrlChar, 'e', IDM_EXTRACT},
    {CtrlChar, 'o', IDM_OPEN_ZIP},
    {CtrlChar, 'n', IDM_NEW_ZIP},
    {CtrlChar, 'v', IDM_VIEW},
};

}  // namespace

// There are 34 items: 10 under File, 5 under Actions, 12 under Options and 7 under Help, each
// count including its pull-down entry.
const MENUDEF MainMenu = {
    CodePage850,
    MainMenuItems,
    sizeof MainMenuItems / sizeof MainMenuItems[0],
};

// The table has nine entries and is registered with the menu under ID_MAIN_RESOURCES, 1.
const ACCELTABLEDEF MainAccelTable = {
    CodePage850,
    MainAccelerators,
    sizeof MainAccelerators / sizeof MainAccelerators[0],
};
