// Basic types of the PM-style platform API: integer widths, handles and message parameters.
#pragma once

#include <cstdint>

typedef std::uint8_t  BYTE;
typedef std::uint8_t  UCHAR;
typedef char          CHAR;
typedef std::int16_t  SHORT;
typedef std::uint16_t USHORT;
typedef std::int32_t  LONG;
typedef std::uint32_t ULONG;
typedef unsigned short BOOL;      // 16-bit flag results: 1 success, 0 refusal
typedef USHORT APIRET;            // control-program return code, 0 = NO_ERROR

typedef char*       PSZ;
typedef const char* PCSZ;
typedef void*       PVOID;
typedef CHAR*       PCH;
typedef USHORT*     PUSHORT;
typedef SHORT*      PSHORT;
typedef ULONG*      PULONG;
typedef LONG*       PLONG;
typedef BYTE*       PBYTE;

#ifndef TRUE
#define TRUE  1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef NULLHANDLE
#define NULLHANDLE 0
#endif

// Handles are 32-bit values: a table index and a generation count, never a pointer,
// so a stale handle is recognised and refused. They fit the 32-bit fields of SWP.
typedef ULONG LHANDLE;
typedef LHANDLE HWND;
typedef LHANDLE HAB;
typedef LHANDLE HMQ;
typedef LHANDLE HPS;
typedef LHANDLE HPOINTER;
typedef LHANDLE HMODULE;
typedef LHANDLE HENUM;
typedef LHANDLE HINI;
typedef LHANDLE HACCEL;
typedef LHANDLE HERRINFO;
typedef LHANDLE HSEM;
typedef HWND*   PHWND;

// Message parameters and results carry either numbers or pointers.
typedef void* MPARAM;
typedef void* MRESULT;

typedef MRESULT (*PFNWP)(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

#define MAKEULONG(l, h) ((ULONG)(((USHORT)(l)) | ((ULONG)((USHORT)(h))) << 16))
#define LOUSHORT(l)     ((USHORT)((ULONG)(l) & 0xFFFF))
#define HIUSHORT(l)     ((USHORT)(((ULONG)(l) >> 16) & 0xFFFF))

#define MPVOID                ((MPARAM)0)
#define MPFROMP(p)            ((MPARAM)(p))
#define MPFROMHWND(h)         ((MPARAM)(std::uintptr_t)(ULONG)(h))
#define MPFROMCHAR(c)         ((MPARAM)(std::uintptr_t)(USHORT)(UCHAR)(c))
#define MPFROMSHORT(s)        ((MPARAM)(std::uintptr_t)(USHORT)(s))
#define MPFROM2SHORT(s1, s2)  ((MPARAM)(std::uintptr_t)MAKEULONG(s1, s2))
#define MPFROMLONG(l)         ((MPARAM)(std::uintptr_t)(ULONG)(l))

#define PVOIDFROMMP(mp)       ((PVOID)(mp))
#define HWNDFROMMP(mp)        ((HWND)(ULONG)(std::uintptr_t)(mp))
#define CHAR1FROMMP(mp)       ((UCHAR)((std::uintptr_t)(mp) & 0xFF))
#define SHORT1FROMMP(mp)      ((USHORT)((std::uintptr_t)(mp) & 0xFFFF))
#define SHORT2FROMMP(mp)      ((USHORT)(((std::uintptr_t)(mp) >> 16) & 0xFFFF))
#define LONGFROMMP(mp)        ((ULONG)(std::uintptr_t)(mp))

#define MRFROMP(p)            ((MRESULT)(p))
#define MRFROMSHORT(s)        ((MRESULT)(std::uintptr_t)(USHORT)(s))
#define MRFROM2SHORT(s1, s2)  ((MRESULT)(std::uintptr_t)MAKEULONG(s1, s2))
#define MRFROMLONG(l)         ((MRESULT)(std::uintptr_t)(ULONG)(l))
#define LONGFROMMR(mr)        ((ULONG)(std::uintptr_t)(mr))
#define SHORT1FROMMR(mr)      ((USHORT)((std::uintptr_t)(mr) & 0xFFFF))
#define SHORT2FROMMR(mr)      ((USHORT)(((std::uintptr_t)(mr) >> 16) & 0xFFFF))
#define PVOIDFROMMR(mr)       ((PVOID)(mr))

typedef struct _POINTL { LONG x; LONG y; } POINTL, *PPOINTL;
typedef struct _RECTL { LONG xLeft; LONG yBottom; LONG xRight; LONG yTop; } RECTL, *PRECTL;
