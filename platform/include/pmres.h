// Resource tables (menus, accelerator tables, dialog templates, help tables, icons) and their registration.
#pragma once

#include "pmtypes.h"

// Resource types
#define RT_POINTER      1    // ICONDEF
#define RT_MENU         3    // MENUDEF
#define RT_DIALOG       5    // DLGTEMPLATEDEF
#define RT_ACCELTABLE   8    // ACCELTABLEDEF
#define RT_HELPTABLE    18   // HELPTABLEDEF
#define RT_HELPSUBTABLE 19   // HELPTABLEDEF (subtable words)

// ---------------------------------------------------------------- menu
// A menu is a flat list: depth 0 items are in the bar, depth 1 items belong to the pull-down
// of the nearest depth 0 item above them. Text: '~' marks the mnemonic, '\t' starts the
// accelerator text shown on the right. style MIS_*, attr MIA_*.
typedef struct _MENUITEMDEF {
    UCHAR  depth;
    USHORT style;
    USHORT attr;
    USHORT id;
    PCSZ   text;
} MENUITEMDEF;

typedef struct _MENUDEF {
    USHORT codepage;
    const MENUITEMDEF* items;
    USHORT count;
} MENUDEF;

// ---------------------------------------------------------------- accelerator table
#define AF_CHAR        0x0001
#define AF_VIRTUALKEY  0x0002
#define AF_SCANCODE    0x0004
#define AF_SHIFT       0x0008
#define AF_CONTROL     0x0010
#define AF_ALT         0x0020
#define AF_LONEKEY     0x0040
#define AF_SYSCOMMAND  0x0100   // the command goes as WM_SYSCOMMAND
#define AF_HELP        0x0200   // the command goes as WM_HELP

typedef struct _ACCEL {
    USHORT fs;     // AF_*
    USHORT key;    // character (AF_CHAR) or VK_* (AF_VIRTUALKEY)
    USHORT cmd;
} ACCEL;

typedef struct _ACCELTABLEDEF {
    USHORT codepage;
    const ACCEL* accels;
    USHORT count;
} ACCELTABLEDEF;

// ---------------------------------------------------------------- dialog template
// Positions and sizes are in dialog units: x a quarter of the dialog font's average character
// width, y an eighth of its height; origin at the lower-left corner, y upwards. Items are
// created in table order, which is also the Tab order. A WS_GROUP item starts a group
// (radio buttons of one group exclude each other).
typedef struct _DLGITEMDEF {
    PCSZ   cls;      // WC_BUTTON, WC_STATIC, WC_ENTRYFIELD, WC_MLE, WC_LISTBOX
    PCSZ   text;
    ULONG  style;    // WS_* | class styles
    USHORT id;       // 0xFFFF for items nobody addresses
    SHORT  x, y, cx, cy;
} DLGITEMDEF;

typedef struct _DLGTEMPLATEDEF {
    PCSZ   title;
    ULONG  frameFlags;   // FCF_TITLEBAR, FCF_SYSMENU, FCF_DLGBORDER, FCF_SIZEBORDER, FCF_MAXBUTTON...
    ULONG  style;        // WS_* of the dialog frame
    SHORT  x, y, cx, cy; // relative to the parent (HWND_DESKTOP: the screen)
    const DLGITEMDEF* items;
    USHORT count;
} DLGTEMPLATEDEF;

#define DLGITEM_NOID 0xFFFF

// ---------------------------------------------------------------- help tables
// Help table: rows of four words (window id, subtable id, 0xFFFF, extended help panel),
// ended by a zero word. Subtable: the word 2 (words per row), rows of (control or menu item
// id, panel), ended by a zero word.
typedef struct _HELPTABLEDEF {
    const USHORT* words;
    USHORT count;
} HELPTABLEDEF;

// ---------------------------------------------------------------- icon
typedef struct _ICONDEF {
    const char* const* xpm;   // an XPM image, line by line
} ICONDEF;

// ---------------------------------------------------------------- registration
typedef struct _PMRESOURCE {
    USHORT type;   // RT_*
    USHORT id;
    const void* data;
} PMRESOURCE;

// A module (0 = the program) registers its resource table once, before it creates windows
// from it; the table must live as long as the module. Registering again replaces the table.
BOOL PmRegisterResources(HMODULE hmod, const PMRESOURCE* table, USHORT count);
// The one loader's lookup: the resource's data, or none (PMERR_RESOURCE_NOT_FOUND).
const void* PmFindResource(HMODULE hmod, USHORT type, USHORT id);
