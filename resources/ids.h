// Command, menu, dialog and control ids and the program's own message numbers.
#pragma once

#include "pmtypes.h"

// Commands: menu items, accelerators and the client's push buttons share these ids.
constexpr USHORT IDM_NEW_ZIP            = 3;
constexpr USHORT IDM_OPEN_ZIP           = 4;
constexpr USHORT IDM_ABOUT              = 5;
constexpr USHORT IDM_ADD                = 7;
constexpr USHORT IDM_DELETE             = 8;
constexpr USHORT IDM_EXTRACT            = 9;
constexpr USHORT IDM_SORT_DATE          = 12;
constexpr USHORT IDM_SORT_SIZE          = 13;
constexpr USHORT IDM_SORT_NAME          = 14;
constexpr USHORT IDM_SORT_ORIGINAL      = 15;
constexpr USHORT IDM_DEFAULTS           = 19;
constexpr USHORT IDM_HELP_FOR_HELP      = 24;
constexpr USHORT IDM_HELP_FOR_VESKA     = 25;
constexpr USHORT IDM_KEYS_HELP          = 26;
constexpr USHORT IDM_HELP_INDEX         = 27;
constexpr USHORT IDM_VIEW_LAST_OUTPUT   = 29;
constexpr USHORT IDM_SELECT_ALL         = 31;
constexpr USHORT IDM_DESELECT_ALL       = 32;
constexpr USHORT IDM_VIEW               = 34;
constexpr USHORT IDM_INSTALL            = 35;
constexpr USHORT IDM_SORT_EXTENSION     = 41;
constexpr USHORT IDM_CLOSE_ZIP          = 43;
constexpr USHORT IDM_CONFIGURATION      = 45;
constexpr USHORT IDM_PROGRAM_LOCATIONS  = 46;

// The four pull-down menus of the menu bar.
constexpr USHORT IDM_FILE_MENU          = 2;
constexpr USHORT IDM_ACTIONS_MENU       = 6;
constexpr USHORT IDM_OPTIONS_MENU       = 10;
constexpr USHORT IDM_HELP_MENU          = 23;

// Resource id of the main frame's menu bar, accelerator table and icon.
constexpr USHORT ID_MAIN_RESOURCES      = 1;

// The listing list box of the main client window.
constexpr USHORT ID_MAIN_LISTBOX        = 9999;

// Standard dialog button ids.
constexpr USHORT DID_OK_BUTTON          = 1;
constexpr USHORT DID_CANCEL_BUTTON      = 2;

// Error dialog: the explanation of a failed archiver run.
constexpr USHORT IDD_ERROR              = 400;
constexpr USHORT IDC_ERROR_TEXT         = 401;
constexpr USHORT IDC_ERROR_VIEW_OUTPUT  = 402;
constexpr USHORT IDC_ERROR_HELP         = 403;

// Window ids of the companion file-open dialog that have help panels of their own.
constexpr USHORT IDW_FILEDLG_FIRST      = 1;
constexpr USHORT IDW_FILEDLG_THIRD      = 3;

// Help panels that the file-open dialog's help button can reach.
constexpr USHORT PANEL_MAIN_EXTENDED    = 1;
constexpr USHORT PANEL_FILE_MENU        = 4;
constexpr USHORT PANEL_FILE_OPEN        = 40;

// Program messages (WM_USER is 0x1000).
constexpr USHORT WM_SETLISTFOCUS        = 0x1000;   // the client moves the focus to the list box
constexpr USHORT WM_COMMANDDONE         = 0x1001;   // the command thread's completion notice
constexpr USHORT WM_SHOWPROMPT          = 0x1002;   // a worker thread's internal-error prompt

// ---- Application shell: dialog window ids, help table and subtables, help panels ----------
// Dialog window ids: each names its template and its row in the help table (the New file,
// Introduction, Configuration and file-open dialogs' ids stand with their controls below).
constexpr USHORT IDD_EXTRACT            = 200;
constexpr USHORT IDD_DROP               = 300;
constexpr USHORT IDD_ADD                = 500;
constexpr USHORT IDD_DELETE             = 600;
constexpr USHORT IDD_ABOUT              = 700;
constexpr USHORT IDD_VIEW_SELECTION     = 800;
constexpr USHORT IDD_DEFAULTS           = 1000;
constexpr USHORT IDD_INSTALL            = 1100;
constexpr USHORT IDD_VIEW_WINDOW        = 1200;
constexpr USHORT IDD_LOCATIONS          = 2100;

// The help table resource and its subtables, one per window.
constexpr USHORT ID_HELP_TABLE          = 6019;
constexpr USHORT ID_HELPSUB_MAIN        = 6000;
constexpr USHORT ID_HELPSUB_VIEW_WINDOW = 6001;
constexpr USHORT ID_HELPSUB_DELETE      = 6002;
constexpr USHORT ID_HELPSUB_EXTRACT     = 6003;
constexpr USHORT ID_HELPSUB_ADD         = 6004;
constexpr USHORT ID_HELPSUB_DROP        = 6005;
constexpr USHORT ID_HELPSUB_ABOUT       = 6006;
constexpr USHORT ID_HELPSUB_ERROR       = 6010;
constexpr USHORT ID_HELPSUB_NEW_FILE    = 6012;
constexpr USHORT ID_HELPSUB_INSTALL     = 6016;
constexpr USHORT ID_HELPSUB_DEFAULTS    = 6017;
constexpr USHORT ID_HELPSUB_FILEDLG     = 6018;
constexpr USHORT ID_HELPSUB_VIEW_SELECTION = 6021;
constexpr USHORT ID_HELPSUB_INTRODUCTION = 6025;
constexpr USHORT ID_HELPSUB_CONFIGURATION = 6026;
constexpr USHORT ID_HELPSUB_LOCATIONS   = 6027;

// Help panels the program names itself (the tables name the others).
constexpr USHORT PANEL_KEYS_HELP        = 6007;
constexpr USHORT PANEL_INTRODUCTION     = 6015;

// The client's own message: a repeated request for extended help has been answered.
constexpr USHORT WM_EXTHELPDONE         = 0x1003;

// ---------------------------------------------------------------- New, Open, settings, first run
// and About dialogs (dialogs 700, 900, 1000, 1100, 1300, 2000, 2100 and the file-open dialog).

// About dialog.
constexpr USHORT IDC_ABOUT_HELP         = 701;

// New file dialog.
constexpr USHORT IDD_NEW                = 900;
constexpr USHORT IDC_NEW_NAME           = 901;
constexpr USHORT IDC_NEW_HELP           = 902;
constexpr USHORT IDC_NEW_DIRECTORY      = 903;

// Defaults dialog.
constexpr USHORT IDC_DEFAULTS_SAVE      = 1001;
constexpr USHORT IDC_DEFAULTS_RESTORE   = 1002;
constexpr USHORT IDC_DEFAULTS_HELP      = 1003;

// Installation and Introduction dialogs: each Help button carries the other dialog's range.
constexpr USHORT IDC_INTRO_HELP         = 1101;
constexpr USHORT IDC_INSTALL_TEXT       = 1102;
constexpr USHORT IDD_INTRO              = 1300;
constexpr USHORT IDC_INSTALL_HELP       = 1301;
constexpr USHORT IDC_INTRO_TEXT         = 1302;

// Configuration dialog.
constexpr USHORT IDD_CONFIG             = 2000;
constexpr USHORT IDC_CONFIG_CURRENT     = 2001;
constexpr USHORT IDC_CONFIG_SPECIFIED   = 2002;
constexpr USHORT IDC_CONFIG_EXTRACT_TO  = 2003;
constexpr USHORT IDC_CONFIG_AUTO_OPEN   = 2004;
constexpr USHORT IDC_CONFIG_LOWERCASE   = 2005;
constexpr USHORT IDC_CONFIG_LOG         = 2006;
constexpr USHORT IDC_CONFIG_CHANGE_DIR  = 2007;
constexpr USHORT IDC_CONFIG_HELP        = 2008;

// Program locations dialog.
constexpr USHORT IDC_LOCATIONS_PKZIP    = 2101;
constexpr USHORT IDC_LOCATIONS_PKUNZIP  = 2102;
constexpr USHORT IDC_LOCATIONS_HELP     = 2103;

// The companion library's file-open dialog: window id 100, so that help subtable 6018 gives
// every control of it the File menu's panel; its controls use the ids that subtable lists.
constexpr USHORT IDD_FILEOPEN           = 100;
constexpr USHORT IDC_FILEOPEN_NAME      = 10;
constexpr USHORT IDC_FILEOPEN_DIRECTORY = 11;
constexpr USHORT IDC_FILEOPEN_FILES     = 12;
constexpr USHORT IDC_FILEOPEN_DIRS      = 13;
constexpr USHORT IDC_FILEOPEN_HELP      = 14;
constexpr USHORT IDC_FILEOPEN_FILTER    = 15;

// ---------------------------------------------------------------- Extract and Delete dialogs
// (dialogs 200 and 600).

// Extract dialog.
constexpr USHORT IDC_EXTRACT_PATHNAMES  = 202;
constexpr USHORT IDC_EXTRACT_FILES      = 203;
constexpr USHORT IDC_EXTRACT_SPEC       = 204;
constexpr USHORT IDC_EXTRACT_HELP       = 201;
constexpr USHORT IDC_EXTRACT_ALL        = 257;
constexpr USHORT IDC_EXTRACT_SELECTED   = 258;
constexpr USHORT IDC_EXTRACT_NEWER      = 259;
constexpr USHORT IDC_EXTRACT_TO         = 263;

// Delete dialog.
constexpr USHORT IDC_DELETE_SELECTED    = 602;
constexpr USHORT IDC_DELETE_FILES       = 603;
constexpr USHORT IDC_DELETE_SPEC        = 604;
constexpr USHORT IDC_DELETE_HELP        = 605;

// ---------------------------------------------------------------- Add and Drag and Drop dialogs
// (dialogs 500 and 300). One procedure serves both: the Drag and Drop dialog adds the current
// directory and the New... and Open... buttons; its field names the ZIP file, not the files.
constexpr USHORT IDC_ADD_NAME           = 302;   // "Files:" (Add) or "Zip:" (Drag and Drop)
constexpr USHORT IDC_ADD_UPDATE         = 303;
constexpr USHORT IDC_ADD_SPEED          = 304;
constexpr USHORT IDC_ADD_SIZE           = 305;
constexpr USHORT IDC_DROP_OPEN          = 306;
constexpr USHORT IDC_ADD_DELETE_ORIGINAL = 308;
constexpr USHORT IDC_ADD_HELP           = 309;
constexpr USHORT IDC_ADD_FRESHEN        = 310;
constexpr USHORT IDC_ADD_ADD            = 314;
constexpr USHORT IDC_ADD_RECURSE        = 315;
constexpr USHORT IDC_ADD_RECURSED_PATHS = 317;
constexpr USHORT IDC_ADD_SPECIFIED_PATHS = 318;
constexpr USHORT IDC_DROP_NEW           = 322;
constexpr USHORT IDC_DROP_DIRECTORY     = 340;

// ---------------------------------------------------------------- View selection dialog and View
// output window (dialogs 800 and 1200).

// View selection dialog.
constexpr USHORT IDC_VIEW_FILE          = 801;   // "File:"
constexpr USHORT IDC_VIEW_NAME          = 802;   // the typed member
constexpr USHORT IDC_VIEW_SELECTED      = 803;   // "Selected files"
constexpr USHORT IDC_VIEW_SELECTION_HELP = 804;

// View output window.
constexpr USHORT IDC_VIEW_TEXT          = 1201;
constexpr USHORT IDC_VIEW_HELP          = 1202;
constexpr USHORT IDC_VIEW_NEXT          = 1203;
constexpr USHORT IDC_VIEW_COPY          = 1209;

// ---------------------------------------------------------------- Progress window (dialog 1400)
// The one window that takes input while a command runs: what the archiver is doing, and Stop.
constexpr USHORT IDD_PROGRESS           = 1400;
constexpr USHORT IDC_PROGRESS_ACTION    = 1401;   // "Extracting from ..."
constexpr USHORT IDC_PROGRESS_MEMBER    = 1402;   // the member or file being worked on
constexpr USHORT IDC_PROGRESS_COUNT     = 1403;   // "12 of 40 members"
constexpr USHORT IDC_PROGRESS_BAR       = 1404;
constexpr USHORT IDC_PROGRESS_STOP      = 1405;
constexpr USHORT IDC_PROGRESS_HELP      = 1406;
constexpr USHORT ID_HELPSUB_PROGRESS    = 6028;
constexpr USHORT PANEL_PROGRESS         = 1400;

// What a command does, as its progress window names it (the window's texts for each stand
// with its template).
enum ProgressAction : USHORT {
    ProgressRunning = 1,   // any other command
    ProgressListing,
    ProgressAdding,
    ProgressDeleting,
    ProgressExtracting,
    ProgressViewing,
};

// Timers of the command runner's window. Commands take the two progress timers in turn, so
// that a tick still queued when one command ends is never taken for the next one's.
constexpr USHORT TID_PROGRESS           = 1;      // shows the progress window, then refreshes it
constexpr USHORT TID_PROGRESS_ALTERNATE = 3;
constexpr USHORT TID_STOP_GRACE         = 2;      // ends a stopped command that is still running
