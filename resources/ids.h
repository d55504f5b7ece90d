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
