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
// Dialog window ids: each names its template and its row in the help table.
constexpr USHORT IDD_FILEDLG            = 100;    // the companion library's file-open dialog
constexpr USHORT IDD_EXTRACT            = 200;
constexpr USHORT IDD_DROP               = 300;
constexpr USHORT IDD_ADD                = 500;
constexpr USHORT IDD_DELETE             = 600;
constexpr USHORT IDD_ABOUT              = 700;
constexpr USHORT IDD_VIEW_SELECTION     = 800;
constexpr USHORT IDD_NEW_FILE           = 900;
constexpr USHORT IDD_DEFAULTS           = 1000;
constexpr USHORT IDD_INSTALL            = 1100;
constexpr USHORT IDD_VIEW_WINDOW        = 1200;
constexpr USHORT IDD_INTRODUCTION       = 1300;
constexpr USHORT IDD_CONFIGURATION      = 2000;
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
