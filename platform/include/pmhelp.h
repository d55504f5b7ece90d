// Help manager: help instances over a help library, and the HM_* messages they exchange.
#pragma once

#include "pmtypes.h"

#include <cstdint>

// A help table is only ever named by resource id (the table and its subtables live among
// the resources of hmodHelpTableModule); the pointer type exists for the resource form.
typedef struct _HELPTABLE HELPTABLE;
typedef HELPTABLE* PHELPTABLE;

// The resource form of a help table pointer: 0xFFFF in the high word, the resource id in
// the low word. Written as a macro so that no caller casts a 32-bit number to a pointer.
#define HELPTABLE_FROM_RESOURCE(id) ((PHELPTABLE)(std::uintptr_t)MAKEULONG((id), 0xFFFF))

// Creation record. On OS/2 this record is 32 bytes; here pointers are 8 bytes wide, so the
// size differs. cb must be sizeof(HELPINIT): a record of any other size is refused, because a
// caller that wrote another number was built against another layout.
typedef struct _HELPINIT {
    USHORT cb;                         // sizeof(HELPINIT)
    ULONG ulReturnCode;                // 0 on entry; an HMERR_* code on return
    PCSZ pszTutorialName;              // not supported; must be null
    PHELPTABLE phtHelpTable;           // HELPTABLE_FROM_RESOURCE(id), or null for no table
    HMODULE hmodHelpTableModule;       // 0: the program's own resources
    HMODULE hmodAccelActionBarModule;  // 0: the help window's own keys and buttons
    USHORT idAccelTable;               // 0
    USHORT idActionBar;                // 0
    PCSZ pszHelpWindowTitle;           // title of the help window
    USHORT usShowPanelId;              // CMIC_HIDE_PANEL_ID or CMIC_SHOW_PANEL_ID
    PCSZ pszHelpLibraryName;           // path of the help library file
} HELPINIT, *PHELPINIT;

#define CMIC_HIDE_PANEL_ID 0x0000
#define CMIC_SHOW_PANEL_ID 0x0001      // the panel id is shown before each panel's title

// Creates a help instance and reads the library named in the record.
// - No instance (NULLHANDLE, reason in the last error): bad record, or no library file at
//   that path.
// - An instance with ulReturnCode non-zero: the file exists but cannot be read
//   (HMERR_OPEN_LIB_FILE, HMERR_READ_LIB_FILE), is not a valid help library
//   (HMERR_INVALID_LIB_FILE) or the help table resource is missing or malformed
//   (HMERR_HELPTABLE_UNDEFINED). The caller destroys such an instance.
// The instance is a window: the HM_* requests below are sent to it.
HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinitHMInitStructure);

// Destroys the instance and its help window. FALSE for a handle that is not a help instance.
BOOL WinDestroyHelpInstance(HWND hwndHelpInstance);

// Gives hwndApp (normally the main frame) and every window owned by it context help from the
// instance. With hwndHelpInstance NULLHANDLE, hwndApp loses its association.
BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp);

// Requests sent to the help instance (results: 0 or an HMERR_* code).
#define HM_DISMISS_WINDOW        0x0221   // hides the help window
#define HM_DISPLAY_HELP          0x0222   // mp1 panel id (0: help for help), mp2 HM_RESOURCEID
#define HM_EXT_HELP              0x0223   // extended help of the active window
#define HM_HELP_INDEX            0x022A   // the index of the library
#define HM_KEYS_HELP             0x022C   // the keys-help panel (asks HM_QUERY_KEYS_HELP)

// Notifications from the help instance to the associated window (its client when it is a
// frame with a client).
#define HM_ERROR                 0x022E   // mp1 the HMERR_* code
#define HM_HELPSUBITEM_NOT_FOUND 0x022F   // mp1 HLPM_*, mp2 (window id, item id); TRUE: handled
#define HM_QUERY_KEYS_HELP       0x0230   // result: the keys-help panel id
#define HM_EXT_HELP_UNDEFINED    0x0232   // the window has no extended help panel

// mp2 of HM_DISPLAY_HELP.
#define HM_RESOURCEID            0
#define HM_PANELNAME             1        // not supported: answered HMERR_PANEL_NOT_FOUND

// mp1 of HM_HELPSUBITEM_NOT_FOUND: what the item id names.
#define HLPM_WINDOW              ((USHORT)-2)   // a control with the focus
#define HLPM_MENU                ((USHORT)-3)   // a highlighted menu item

// Help manager error codes (ulReturnCode, HM_ERROR, request results).
#define HMERR_HELPTABLE_UNDEFINED 0x1009UL  // help table or a subtable missing or malformed
#define HMERR_HELPITEM_NOT_FOUND  0x100BUL  // no help for the window, not even extended help
#define HMERR_OPEN_LIB_FILE       0x2003UL  // the library exists but cannot be opened
#define HMERR_READ_LIB_FILE       0x2004UL  // reading the library failed
#define HMERR_INVALID_LIB_FILE    0x2006UL  // not a help library, wrong version, or damaged
#define HMERR_NO_MEMORY           0x2007UL
#define HMERR_PANEL_NOT_FOUND     0x2010UL  // the library has no panel with that id
#define HMERR_INVALID_HELPINIT    0x2101UL  // (last error only) the record was refused
#define HMERR_LIB_FILE_MISSING    0x2102UL  // (last error only) no library file at that path
#define HMERR_INVALID_HELP_INSTANCE 0x2103UL // (last error only) not a help instance handle
