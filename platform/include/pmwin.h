// Window system API: anchor block, queue, windows, frames, controls, dialogs, menus, message box.
#pragma once

#include "pmtypes.h"

// ---------------------------------------------------------------- special windows and handles
#define HWND_DESKTOP ((HWND)1)
#define HWND_OBJECT  ((HWND)2)
#define HWND_TOP     ((HWND)3)
#define HWND_BOTTOM  ((HWND)4)

// ---------------------------------------------------------------- messages
#define WM_NULL             0x0000
#define WM_CREATE           0x0001
#define WM_DESTROY          0x0002
#define WM_ENABLE           0x0004
#define WM_SHOW             0x0005
#define WM_MOVE             0x0006
#define WM_SIZE             0x0007
#define WM_ADJUSTWINDOWPOS  0x0008
#define WM_ACTIVATE         0x000D
#define WM_SETFOCUS         0x000F
#define WM_COMMAND          0x0020
#define WM_SYSCOMMAND       0x0021
#define WM_HELP             0x0022
#define WM_PAINT            0x0023
#define WM_TIMER            0x0024
#define WM_CLOSE            0x0029
#define WM_QUIT             0x002A
#define WM_CONTROL          0x0030
#define WM_INITMENU         0x0033
#define WM_MENUSELECT       0x0034
#define WM_MENUEND          0x0035
#define WM_INITDLG          0x003B
#define WM_SAVEAPPLICATION  0x003E
#define WM_MINMAXFRAME      0x0046
#define WM_ERASEBACKGROUND  0x004F
#define WM_MOUSEMOVE        0x0070
#define WM_BUTTON1DOWN      0x0071
#define WM_BUTTON1UP        0x0072
#define WM_BUTTON1DBLCLK    0x0073
#define WM_BUTTON2DOWN      0x0074
#define WM_BUTTON2UP        0x0075
#define WM_BUTTON2DBLCLK    0x0076
#define WM_BUTTON3DOWN      0x0077
#define WM_BUTTON3UP        0x0078
#define WM_BUTTON3DBLCLK    0x0079
#define WM_CHAR             0x007A
#define WM_USER             0x1000

// Files dropped from the desktop's file manager. The query is sent directly (it must be
// answered at once; 1 accepts); the drop is posted with mp1 = address of a block whose text
// (full paths separated by '\n', zero-terminated) begins 8 bytes in. The receiver frees the
// block with DosFreeSeg(SELECTOROF(address)).
#define WM_FILEDROPQUERY    0x0300
#define WM_FILEDROP         0x0301
#define FILEDROP_HEADER     8

// WM_COMMAND mp2 low word: where the command came from
#define CMDSRC_OTHER        0
#define CMDSRC_PUSHBUTTON   1
#define CMDSRC_MENU         2
#define CMDSRC_ACCELERATOR  3

// WM_CHAR: mp1 = (fs, repeat count, scan code), mp2 = (character, virtual key)
#define KC_NONE         0x0000
#define KC_CHAR         0x0001
#define KC_VIRTUALKEY   0x0002
#define KC_SCANCODE     0x0004
#define KC_SHIFT        0x0008
#define KC_CTRL         0x0010
#define KC_ALT          0x0020
#define KC_KEYUP        0x0040
#define KC_PREVDOWN     0x0080
#define KC_LONEKEY      0x0100
#define KC_DEADKEY      0x0200
#define KC_COMPOSITE    0x0400
#define KC_INVALIDCOMP  0x0800

#define VK_BUTTON1    0x01
#define VK_BUTTON2    0x02
#define VK_BUTTON3    0x03
#define VK_BREAK      0x04
#define VK_BACKSPACE  0x05
#define VK_TAB        0x06
#define VK_BACKTAB    0x07
#define VK_NEWLINE    0x08
#define VK_SHIFT      0x09
#define VK_CTRL       0x0A
#define VK_ALT        0x0B
#define VK_ALTGRAF    0x0C
#define VK_PAUSE      0x0D
#define VK_CAPSLOCK   0x0E
#define VK_ESC        0x0F
#define VK_SPACE      0x10
#define VK_PAGEUP     0x11
#define VK_PAGEDOWN   0x12
#define VK_END        0x13
#define VK_HOME       0x14
#define VK_LEFT       0x15
#define VK_UP         0x16
#define VK_RIGHT      0x17
#define VK_DOWN       0x18
#define VK_PRINTSCRN  0x19
#define VK_INSERT     0x1A
#define VK_DELETE     0x1B
#define VK_SCRLLOCK   0x1C
#define VK_NUMLOCK    0x1D
#define VK_ENTER      0x1E
#define VK_SYSRQ      0x1F
#define VK_F1         0x20
#define VK_F2         0x21
#define VK_F3         0x22
#define VK_F4         0x23
#define VK_F5         0x24
#define VK_F6         0x25
#define VK_F7         0x26
#define VK_F8         0x27
#define VK_F9         0x28
#define VK_F10        0x29
#define VK_F11        0x2A
#define VK_F12        0x2B

#define CHAR3FROMMP(mp) ((UCHAR)(((std::uintptr_t)(mp) >> 16) & 0xFF))
#define CHAR4FROMMP(mp) ((UCHAR)(((std::uintptr_t)(mp) >> 24) & 0xFF))

// ---------------------------------------------------------------- queue
typedef struct _QMSG {
    HWND   hwnd;
    USHORT msg;
    MPARAM mp1;
    MPARAM mp2;
    ULONG  time;
    POINTL ptl;        // pointer position, screen coordinates (lower-left origin)
    ULONG  reserved;   // the window system's own: ties input back to the original event
} QMSG, *PQMSG;

#define PM_REMOVE   0x0001
#define PM_NOREMOVE 0x0000

HAB     WinInitialize(USHORT fsOptions);
BOOL    WinTerminate(HAB hab);
HMQ     WinCreateMsgQueue(HAB hab, SHORT cmsg);
BOOL    WinDestroyMsgQueue(HMQ hmq);
BOOL    WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, USHORT msgFirst, USHORT msgLast);
BOOL    WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, USHORT msgFirst, USHORT msgLast, USHORT fs);
MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg);
BOOL    WinPostMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);   // any thread
MRESULT WinSendMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);   // main thread

// ---------------------------------------------------------------- windows
// Class names; the public classes are named by these constants.
#define WC_FRAME     ((PCSZ)"#1")
#define WC_BUTTON    ((PCSZ)"#3")
#define WC_STATIC    ((PCSZ)"#5")
#define WC_ENTRYFIELD ((PCSZ)"#6")
#define WC_LISTBOX   ((PCSZ)"#7")
#define WC_TITLEBAR  ((PCSZ)"#9")
#define WC_MENU      ((PCSZ)"#4")
#define WC_MLE       ((PCSZ)"#10")

#define CS_MOVENOTIFY   0x00000001L
#define CS_SIZEREDRAW   0x00000004L
#define CS_HITTEST      0x00000008L
#define CS_PUBLIC       0x00000010L
#define CS_FRAME        0x00000020L
#define CS_CLIPCHILDREN 0x20000000L
#define CS_SYNCPAINT    0x02000000L

#define WS_VISIBLE      0x80000000L
#define WS_DISABLED     0x40000000L
#define WS_CLIPCHILDREN 0x20000000L
#define WS_CLIPSIBLINGS 0x10000000L
#define WS_PARENTCLIP   0x08000000L
#define WS_SAVEBITS     0x04000000L
#define WS_SYNCPAINT    0x02000000L
#define WS_MINIMIZED    0x01000000L
#define WS_MAXIMIZED    0x00800000L
#define WS_GROUP        0x00010000L
#define WS_TABSTOP      0x00020000L

// Frame styles (low word of a frame's style) and frame-creation flags
#define FS_ICON         0x00000001L
#define FS_ACCELTABLE   0x00000002L
#define FS_SHELLPOSITION 0x00000004L
#define FS_TASKLIST     0x00000008L
#define FS_NOBYTEALIGN  0x00000010L
#define FS_NOMOVEWITHOWNER 0x00000020L
#define FS_SYSMODAL     0x00000040L
#define FS_DLGBORDER    0x00000080L
#define FS_BORDER       0x00000100L
#define FS_SCREENALIGN  0x00000200L
#define FS_MOUSEALIGN   0x00000400L
#define FS_SIZEBORDER   0x00000800L

#define FCF_TITLEBAR        0x00000001L
#define FCF_SYSMENU         0x00000002L
#define FCF_MENU            0x00000004L
#define FCF_SIZEBORDER      0x00000008L
#define FCF_MINBUTTON       0x00000010L
#define FCF_MAXBUTTON       0x00000020L
#define FCF_MINMAX          0x00000030L
#define FCF_VERTSCROLL      0x00000040L
#define FCF_HORZSCROLL      0x00000080L
#define FCF_DLGBORDER       0x00000100L
#define FCF_BORDER          0x00000200L
#define FCF_SHELLPOSITION   0x00000400L
#define FCF_TASKLIST        0x00000800L
#define FCF_NOBYTEALIGN     0x00001000L
#define FCF_NOMOVEWITHOWNER 0x00002000L
#define FCF_ICON            0x00004000L
#define FCF_ACCELTABLE      0x00008000L
#define FCF_STANDARD        0x0000CC3FL

// Frame controls
#define FID_SYSMENU     0x8002
#define FID_TITLEBAR    0x8003
#define FID_MINMAX      0x8004
#define FID_MENU        0x8005
#define FID_VERTSCROLL  0x8006
#define FID_HORZSCROLL  0x8007
#define FID_CLIENT      0x8008

// System commands (WM_SYSCOMMAND mp1)
#define SC_SIZE         0x8000
#define SC_MOVE         0x8001
#define SC_MINIMIZE     0x8002
#define SC_MAXIMIZE     0x8003
#define SC_CLOSE        0x8004
#define SC_RESTORE      0x8008

BOOL    WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, USHORT cbWindowData);
HWND    WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle,
                        LONG x, LONG y, LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind,
                        USHORT id, PVOID pCtlData, PVOID pPresParams);
// Frame with the controls named by *pflCreateFlags; menu, accelerator table and icon are the
// resources idResources of module hmod (0 = the program). The frame's window id is idResources.
HWND    WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags,
                           PCSZ pszClientClass, PCSZ pszTitle, ULONG styleClient,
                           HMODULE hmod, USHORT idResources, PHWND phwndClient);
BOOL    WinDestroyWindow(HWND hwnd);
MRESULT WinDefWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
PFNWP   WinSubclassWindow(HWND hwnd, PFNWP pfnwp);
BOOL    WinIsWindow(HAB hab, HWND hwnd);

// Relations
#define QW_NEXT       0
#define QW_PREV       1
#define QW_TOP        2
#define QW_BOTTOM     3
#define QW_OWNER      4
#define QW_PARENT     5
#define QW_NEXTTOP    6
#define QW_PREVTOP    7
#define QW_FRAMEOWNER 8
HWND    WinQueryWindow(HWND hwnd, SHORT cmd);
HWND    WinWindowFromID(HWND hwndParent, USHORT id);
HWND    WinQueryDesktopWindow(HAB hab);

// Enumeration of a window's children (of HWND_DESKTOP: the top-level windows)
HENUM   WinBeginEnumWindows(HWND hwnd);
HWND    WinGetNextWindow(HENUM henum);
BOOL    WinEndEnumWindows(HENUM henum);

// Window words: index >= 0 is a byte offset into the class's window data
#define QWS_USER      0
#define QWL_USER      0
#define QWS_ID        (-1)
#define QWL_STYLE     (-2)
#define QWP_PFNWP     (-3)
USHORT  WinQueryWindowUShort(HWND hwnd, SHORT index);
BOOL    WinSetWindowUShort(HWND hwnd, SHORT index, USHORT us);
ULONG   WinQueryWindowULong(HWND hwnd, SHORT index);
BOOL    WinSetWindowULong(HWND hwnd, SHORT index, ULONG ul);
PVOID   WinQueryWindowPtr(HWND hwnd, SHORT index);
BOOL    WinSetWindowPtr(HWND hwnd, SHORT index, PVOID p);
BOOL    WinSetWindowBits(HWND hwnd, SHORT index, ULONG flData, ULONG flMask);

// Text, state
BOOL    WinSetWindowText(HWND hwnd, PCSZ pszText);
SHORT   WinQueryWindowText(HWND hwnd, SHORT cchBufferMax, PCH pchBuffer);
SHORT   WinQueryWindowTextLength(HWND hwnd);
BOOL    WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL    WinIsWindowEnabled(HWND hwnd);
BOOL    WinShowWindow(HWND hwnd, BOOL fShow);
BOOL    WinIsWindowVisible(HWND hwnd);
BOOL    WinSetFocus(HWND hwndDesktop, HWND hwndFocus);
HWND    WinQueryFocus(HWND hwndDesktop);
BOOL    WinSetActiveWindow(HWND hwndDesktop, HWND hwnd);   // activates hwnd's frame
HWND    WinQueryActiveWindow(HWND hwndDesktop);

// ---------------------------------------------------------------- positions (PM coordinates:
// origin at the lower-left corner of the parent, y upwards; the desktop's is the screen's)
#define SWP_SIZE        0x0001
#define SWP_MOVE        0x0002
#define SWP_ZORDER      0x0004
#define SWP_SHOW        0x0008
#define SWP_HIDE        0x0010
#define SWP_NOREDRAW    0x0020
#define SWP_NOADJUST    0x0040
#define SWP_ACTIVATE    0x0080
#define SWP_DEACTIVATE  0x0100
#define SWP_MINIMIZE    0x0400
#define SWP_MAXIMIZE    0x0800
#define SWP_RESTORE     0x1000

#pragma pack(push, 2)
// The 18-byte placement record, stored byte for byte in the profile.
typedef struct _SWP {
    USHORT fs;
    SHORT  cy;
    SHORT  cx;
    SHORT  y;
    SHORT  x;
    HWND   hwndInsertBehind;
    HWND   hwnd;
} SWP, *PSWP;
#pragma pack(pop)
static_assert(sizeof(SWP) == 18, "SWP is the 18-byte placement record");

BOOL    WinQueryWindowRect(HWND hwnd, PRECTL prcl);
BOOL    WinQueryWindowPos(HWND hwnd, PSWP pswp);
BOOL    WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, USHORT fs);
BOOL    WinSetMultWindowPos(HAB hab, PSWP pswp, USHORT cswp);
BOOL    WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL pptl, LONG cptl);

// ---------------------------------------------------------------- drawing
BOOL    WinInvalidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren);
BOOL    WinUpdateWindow(HWND hwnd);
BOOL    WinEnableWindowUpdate(HWND hwnd, BOOL fEnable);

// Presentation parameters: PP_FONTNAMESIZE takes "points.face" with its terminating zero.
#define PP_FONTNAMESIZE 15
BOOL    WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam);

// ---------------------------------------------------------------- system values, pointers, alarm
#define SV_SWAPBUTTON      0
#define SV_DBLCLKTIME      1
#define SV_CXDBLCLK        2
#define SV_CYDBLCLK        3
#define SV_CXSIZEBORDER    4
#define SV_CYSIZEBORDER    5
#define SV_CXSCREEN        20
#define SV_CYSCREEN        21
#define SV_CXVSCROLL       22
#define SV_CYHSCROLL       23
#define SV_CXBORDER        26
#define SV_CYBORDER        27
#define SV_CXDLGFRAME      28
#define SV_CYDLGFRAME      29
#define SV_CYTITLEBAR      30
#define SV_CYMENU          33
#define SV_CXFULLSCREEN    36
#define SV_CYFULLSCREEN    37
#define SV_CXICON          38
#define SV_CYICON          39
#define SV_CXPOINTER       40
#define SV_CYPOINTER       41
LONG    WinQuerySysValue(HWND hwndDesktop, SHORT iSysValue);

#define SPTR_ARROW     1
#define SPTR_TEXT      2
#define SPTR_WAIT      3
#define SPTR_SIZE      4
#define SPTR_MOVE      5
HPOINTER WinQuerySysPointer(HWND hwndDesktop, SHORT iptr, BOOL fLoad);
BOOL    WinSetPointer(HWND hwndDesktop, HPOINTER hptr);
HPOINTER WinQueryPointer(HWND hwndDesktop);

#define WA_WARNING 0
#define WA_NOTE    1
#define WA_ERROR   2
BOOL    WinAlarm(HWND hwndDesktop, USHORT rgfType);

// ---------------------------------------------------------------- timers
// WM_TIMER (mp1 = the timer's id) reaches hwnd through the queue every dtTimeout milliseconds
// while the queue is being read; at most one waits in the queue per timer. Starting a running
// timer again restarts it with the new period. Answers idTimer, or 0 on failure.
USHORT  WinStartTimer(HAB hab, HWND hwnd, USHORT idTimer, ULONG dtTimeout);
BOOL    WinStopTimer(HAB hab, HWND hwnd, USHORT idTimer);

// ---------------------------------------------------------------- error information
// Block returned by WinGetErrorInfo: offaoffszMsg is the byte offset (from the block's start)
// of an array of cDetailLevel USHORT offsets, each the offset of a zero-terminated message.
typedef struct _ERRINFO {
    USHORT cbFixedErrInfo;
    ULONG  idError;
    USHORT cDetailLevel;
    USHORT offaoffszMsg;
    USHORT offBinaryData;
} ERRINFO, *PERRINFO;

#define PMERR_INVALID_HWND          0x1001
#define PMERR_INVALID_HMQ           0x1002
#define PMERR_PARAMETER_OUT_OF_RANGE 0x1003
#define PMERR_INVALID_PARAMETER     0x1004
#define PMERR_WINDOW_NOT_FOUND      0x1005
#define PMERR_RESOURCE_NOT_FOUND    0x1006
#define PMERR_INVALID_CLASS         0x1007
#define PMERR_NOT_IN_DIALOG         0x1008
#define PMERR_NOT_MAIN_THREAD       0x1009
#define PMERR_FONT_NOT_LOADED       0x100A
#define PMERR_INVALID_HENUM         0x100B
#define PMERR_NO_MSG_QUEUE          0x100C
#define PMERR_ITEM_NOT_FOUND        0x100D

PERRINFO WinGetErrorInfo(HAB hab);     // none when the last call succeeded
BOOL    WinFreeErrorInfo(PERRINFO perrinfo);
ULONG   WinGetLastError(HAB hab);

// ---------------------------------------------------------------- dialogs
#define DID_OK      1
#define DID_CANCEL  2
#define DID_ERROR   0xFFFF

// WM_INITDLG: mp1 = the window to get the focus, mp2 = the creation data. A procedure that
// sets the focus itself returns TRUE.
USHORT  WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, USHORT idDlg, PVOID pCreateParams);
HWND    WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, USHORT idDlg, PVOID pCreateParams);
USHORT  WinProcessDlg(HWND hwndDlg);
BOOL    WinDismissDlg(HWND hwndDlg, USHORT usResult);
MRESULT WinDefDlgProc(HWND hwndDlg, USHORT msg, MPARAM mp1, MPARAM mp2);
USHORT  WinQueryDlgItemText(HWND hwndDlg, USHORT idItem, SHORT cchBufferMax, PSZ pszBuffer);
BOOL    WinSetDlgItemText(HWND hwndDlg, USHORT idItem, PCSZ pszText);
MRESULT WinSendDlgItemMsg(HWND hwndDlg, USHORT idItem, USHORT msg, MPARAM mp1, MPARAM mp2);

// ---------------------------------------------------------------- buttons
#define BS_PUSHBUTTON       0L
#define BS_CHECKBOX         1L
#define BS_AUTOCHECKBOX     2L
#define BS_RADIOBUTTON      3L
#define BS_AUTORADIOBUTTON  4L
#define BS_3STATE           5L
#define BS_AUTO3STATE       6L
#define BS_USERBUTTON       7L
#define BS_PRIMARYSTYLES    0x000FL
#define BS_HELP             0x0100L   // pressing it asks for help instead of WM_COMMAND
#define BS_SYSCOMMAND       0x0200L
#define BS_DEFAULT          0x0400L
#define BS_NOPOINTERFOCUS   0x0800L   // a click leaves the focus where it was

#define BM_CLICK            0x0120
#define BM_QUERYHILITE      0x0121
#define BM_SETHILITE        0x0122
#define BM_QUERYCHECKINDEX  0x0123
#define BM_QUERYCHECK       0x0124
#define BM_SETCHECK         0x0125
#define BM_SETDEFAULT       0x0126

#define BN_CLICKED          1
#define BN_DBLCLICKED       2

// ---------------------------------------------------------------- entry field
#define ES_LEFT         0x00000000L
#define ES_CENTER       0x00000001L
#define ES_RIGHT        0x00000002L
#define ES_AUTOSCROLL   0x00000004L
#define ES_MARGIN       0x00000008L
#define ES_AUTOTAB      0x00000010L
#define ES_READONLY     0x00000020L
#define ES_COMMAND      0x00000040L
#define ES_UNREADABLE   0x00000080L

#define EM_QUERYCHANGED   0x0140
#define EM_QUERYSEL       0x0141
#define EM_SETSEL         0x0142
#define EM_SETTEXTLIMIT   0x0143

#define EN_SETFOCUS     0x0001
#define EN_KILLFOCUS    0x0002
#define EN_CHANGE       0x0004

// ---------------------------------------------------------------- multi-line entry field
#define MLS_WORDWRAP    0x00000001L
#define MLS_BORDER      0x00000002L
#define MLS_VSCROLL     0x00000004L
#define MLS_HSCROLL     0x00000008L
#define MLS_READONLY    0x00000010L
#define MLS_IGNORETAB   0x00000020L

#define MLM_QUERYTEXTLENGTH 0x01C0   // -> characters in the text
#define MLM_DELETE          0x01C6   // mp1 start, mp2 count -> characters deleted
#define MLM_INSERT          0x01C9   // mp1 text; replaces the selection -> characters inserted
#define MLM_SETSEL          0x01CA   // mp1 anchor, mp2 cursor -> TRUE
#define MLM_QUERYSEL        0x01CB   // mp1 MLFQS_* -> position(s)
#define MLM_COPY            0x01D9   // selection to the clipboard -> characters copied

#define MLFQS_MINMAXSEL   0   // low word first selected position, high word last
#define MLFQS_MINSEL      1
#define MLFQS_MAXSEL      2
#define MLFQS_ANCHORSEL   3
#define MLFQS_CURSORSEL   4

#define MLN_SETFOCUS    0x0001
#define MLN_KILLFOCUS   0x0002

// ---------------------------------------------------------------- list box
// Line indices are 32-bit (MPFROMLONG / LONGFROMMR) so that listings of more than 32,767
// members work; LIT_* values read the same as 16-bit or 32-bit numbers.
#define LS_MULTIPLESEL  0x00000001L
#define LS_OWNERDRAW    0x00000002L
#define LS_NOADJUSTPOS  0x00000004L
#define LS_HORZSCROLL   0x00000008L

#define LM_QUERYITEMCOUNT      0x0160
#define LM_INSERTITEM          0x0161   // mp1 index or LIT_END, mp2 text -> index or LIT_*ERROR
#define LM_SETTOPINDEX         0x0162
#define LM_DELETEITEM          0x0163
#define LM_SELECTITEM          0x0164   // mp1 index (LIT_NONE: all), mp2 TRUE/FALSE
#define LM_QUERYSELECTION      0x0165   // mp1 index to start after (LIT_FIRST) -> index or LIT_NONE
#define LM_SETITEMTEXT         0x0166
#define LM_QUERYITEMTEXTLENGTH 0x0167
#define LM_QUERYITEMTEXT       0x0168   // mp1 MPFROMLBQUERY(index, buffer size), mp2 buffer -> length
#define LM_QUERYTOPINDEX       0x016D
#define LM_DELETEALL           0x016E

#define LIT_END             (-1)
#define LIT_SORTASCENDING   (-2)
#define LIT_SORTDESCENDING  (-3)
#define LIT_FIRST           (-1)
#define LIT_NONE            (-1)
#define LIT_MEMERROR        (-2)
#define LIT_ERROR           (-3)

#define MPFROMLBQUERY(index, cch) \
    ((MPARAM)(((std::uintptr_t)(USHORT)(cch) << 32) | (std::uintptr_t)(ULONG)(index)))
#define SLONGFROMMR(mr) ((LONG)(ULONG)(std::uintptr_t)(mr))

#define LN_SELECT       1
#define LN_SETFOCUS     2
#define LN_KILLFOCUS    3
#define LN_SCROLL       4
#define LN_ENTER        5

// VESKA's own list-box services for long listings.
// count lines that the owner makes when they are shown or asked for: line writes the text of
// line index (UTF-8, zero-terminated) into buffer of size bytes. They replace the lines the list
// box had, none selected, and stay until LM_DELETEALL or the next call; inserting, deleting or
// changing a single line first turns them into lines of the list box's own.
typedef void (*PFNLBLINE)(LONG index, char* buffer, ULONG size, PVOID context);
BOOL PmSetListBoxLines(HWND hwndListBox, LONG count, PFNLBLINE line, PVOID context);
// Selects (or deselects) lines first to last as LM_SELECTITEM for each of them in turn would,
// in one step. An empty range (last < first) changes nothing; one outside the lines fails.
BOOL PmSelectListBoxRange(HWND hwndListBox, LONG first, LONG last, BOOL select);

// ---------------------------------------------------------------- static text, group box
#define SS_TEXT         0x0001L
#define SS_GROUPBOX     0x0005L
#define SS_ICON         0x0003L
#define DT_LEFT         0x0000L
#define DT_CENTER       0x0100L
#define DT_RIGHT        0x0200L
#define DT_TOP          0x0000L
#define DT_VCENTER      0x0400L
#define DT_BOTTOM       0x0800L
#define DT_MNEMONIC     0x2000L
#define DT_WORDBREAK    0x4000L

// ---------------------------------------------------------------- progress bar
// How much of a known amount of work is done, drawn as a filled bar with its percentage.
#define WC_PROGRESS     ((PCSZ)"#70")

#define PGM_SETLIMIT    0x01E0   // mp1 the whole amount (LONG, 0 or more) -> TRUE
#define PGM_SETVALUE    0x01E1   // mp1 the amount done, kept within 0 and the limit -> TRUE
#define PGM_QUERYLIMIT  0x01E2   // -> the whole amount
#define PGM_QUERYVALUE  0x01E3   // -> the amount done

// ---------------------------------------------------------------- menus
#define MIS_TEXT        0x0001
#define MIS_BITMAP      0x0002
#define MIS_SEPARATOR   0x0004
#define MIS_SUBMENU     0x0010
#define MIS_SYSCOMMAND  0x0040   // the item sends WM_SYSCOMMAND to the frame
#define MIS_HELP        0x0080   // the item sends WM_HELP

#define MIA_NODISMISS   0x0020
#define MIA_FRAMED      0x1000
#define MIA_CHECKED     0x2000
#define MIA_DISABLED    0x4000
#define MIA_HILITED     0x8000

#define MM_QUERYITEMCOUNT 0x0184
#define MM_QUERYITEMTEXT  0x018B   // mp1 (id, buffer size), mp2 buffer -> length
#define MM_QUERYITEMATTR  0x0191   // mp1 (id, search pull-downs), mp2 mask -> attributes
#define MM_SETITEMATTR    0x0192   // mp1 (id, search pull-downs), mp2 (mask, value) -> found

// WM_INITMENU: mp1 = the id of the menu (pull-down) being opened, mp2 = its window.
// WM_MENUEND: the same, when the menu has closed.

// ---------------------------------------------------------------- accelerators (AF_* in pmres.h)
// Accelerators of the active frame are translated when a WM_CHAR is dispatched, never when
// it is only fetched, so a loop that discards the key also discards the command.

// ---------------------------------------------------------------- message box
#define MB_OK               0x0000
#define MB_OKCANCEL         0x0001
#define MB_RETRYCANCEL      0x0002
#define MB_ABORTRETRYIGNORE 0x0003
#define MB_YESNO            0x0004
#define MB_YESNOCANCEL      0x0005
#define MB_CANCEL           0x0006
#define MB_ENTER            0x0007
#define MB_ENTERCANCEL      0x0008
#define MB_NOICON           0x0000
#define MB_ICONQUESTION     0x0010
#define MB_ICONEXCLAMATION  0x0020
#define MB_ICONASTERISK     0x0030
#define MB_ICONHAND         0x0040
#define MB_DEFBUTTON1       0x0000
#define MB_DEFBUTTON2       0x0100
#define MB_DEFBUTTON3       0x0200
#define MB_APPLMODAL        0x0000
#define MB_SYSTEMMODAL      0x1000
#define MB_HELP             0x2000
#define MB_MOVEABLE         0x4000

#define MBID_OK       1
#define MBID_CANCEL   2
#define MBID_ABORT    3
#define MBID_RETRY    4
#define MBID_IGNORE   5
#define MBID_YES      6
#define MBID_NO       7
#define MBID_HELP     8
#define MBID_ENTER    9
#define MBID_ERROR    0xFFFF

// Modal: the owner's frame is disabled while it is up. A '\r' or '\n' in the text breaks the line.
USHORT  WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption,
                      USHORT idWindow, USHORT flStyle);
