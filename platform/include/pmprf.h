// Profile services: named byte strings per application in the user's OS2.ini, and the desktop program entry.
#pragma once

#include "pmtypes.h"

// The user profile is $XDG_CONFIG_HOME/VESKA/OS2.ini (default ~/.config); the system profile is
// VESKA/OS2.ini in the first directory of $XDG_CONFIG_DIRS (default /etc/xdg) that has one.
// HINI_PROFILE reads the user profile, then the system profile; every write goes to the user
// profile and is on disk when the call returns. Values are byte strings kept exactly.
#define HINI_PROFILE       ((HINI)0)
#define HINI_USERPROFILE   ((HINI)0xFFFFFFFFu)
#define HINI_SYSTEMPROFILE ((HINI)0xFFFFFFFEu)

// Reasons a failed Prf call records (WinGetErrorInfo shows them with a text).
#define PMERR_INVALID_INI_FILE_HANDLE 0x1601
#define PMERR_INI_INVALID_NAME        0x1602   // null or empty application or key name
#define PMERR_INI_KEY_NOT_FOUND       0x1603
#define PMERR_INI_BUFFER_TOO_SMALL    0x1604
#define PMERR_INI_WRITE_FAILED        0x1605
#define PMERR_INI_READ_ONLY           0x1606
#define PMERR_INI_INVALID_PARAMETER   0x1607
#define PMERR_PROGRAM_ENTRY_EXISTS    0x1608
#define PMERR_PROGRAM_ENTRY_FAILED    0x1609

// Copies the value into pBuffer and sets *pulBufferMax to its length; TRUE when the key exists.
// A value longer than *pulBufferMax is refused (FALSE, buffer untouched) rather than cut, so a
// text never comes back without its terminating zero. A missing key leaves the buffer untouched.
BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBufferMax);
BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen);

// Stores cchBufferMax bytes under the key, replacing any older value. No data and length 0
// deletes the key; a null key deletes the whole application.
BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pData, ULONG cchBufferMax);

// Stores the text with its terminating zero; a null text deletes the key. Writing application
// "PM_ASSOC_FILTER", key "*.ZIP" also makes VESKA the desktop's default application for
// application/zip ($XDG_CONFIG_HOME/mimeapps.list): the entry the installation ships when that
// entry starts the program named by the text, else the user's veska.desktop.
BOOL PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszString);

// ---------------------------------------------------------------------------------------------
// Desktop program entry.
typedef LHANDLE HPROGRAM;
#define PROG_DEFAULT   0
#define PROG_FULLSCREEN 1
#define PROG_WINDOWABLEVIO 2
#define PROG_PM        3
#define SHE_VISIBLE    0x00
#define SHE_INVISIBLE  0x01

typedef struct _PROGTYPE { UCHAR progc; UCHAR fbVisible; } PROGTYPE;

typedef struct _PROGDETAILS {
    ULONG    Length;           // sizeof(PROGDETAILS)
    PROGTYPE progt;
    USHORT   reserved1[3];
    PCSZ     pszTitle;         // Name= of the entry
    PCSZ     pszExecutable;    // the program; Exec= runs it with the file opened (%f)
    PCSZ     pszParameters;
    PCSZ     pszStartupDir;    // not used: the entry starts in the user's home directory
    PCSZ     pszIcon;          // an icon file; empty: veska.png beside the executable, if any
    PCSZ     pszEnvironment;
    BYTE     swpInitial[18];   // not used: the window system places the program's windows
    USHORT   reserved2[5];
} PROGDETAILS, *PPROGDETAILS;

// Writes $XDG_DATA_HOME/applications/veska.desktop (default ~/.local/share). Returns a nonzero
// handle, or 0 when the entry exists already or cannot be written. When the entry the
// installation ships (the package's) already starts the same program, nothing is written and
// the call succeeds: the program is in the menus. hGroup is not used.
HPROGRAM PrfAddProgram(HINI hini, const PROGDETAILS* pDetails, HPROGRAM hGroup);
