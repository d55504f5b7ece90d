// Presentation spaces and font metrics: enough for layout in character units.
#pragma once

#include "pmtypes.h"

#define FACESIZE 32

typedef struct _FONTMETRICS {
    CHAR  szFamilyname[FACESIZE];
    CHAR  szFacename[FACESIZE];
    LONG  lEmHeight;
    LONG  lXHeight;
    LONG  lMaxAscender;
    LONG  lMaxDescender;
    LONG  lLowerCaseAscent;
    LONG  lLowerCaseDescent;
    LONG  lInternalLeading;
    LONG  lExternalLeading;
    LONG  lAveCharWidth;
    LONG  lMaxCharInc;
    LONG  lEmInc;
    LONG  lMaxBaselineExt;
    SHORT sNominalPointSize;
    USHORT fsType;
} FONTMETRICS, *PFONTMETRICS;

#define FM_TYPE_FIXED 0x0001

// The presentation space of a window draws with the window's font (its PP_FONTNAMESIZE,
// else the default font), and its metrics are that font's in pixels.
HPS     WinGetPS(HWND hwnd);
BOOL    WinReleasePS(HPS hps);
BOOL    GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics);

// Text in character cells: how a fixed-pitch font lays out UTF-8 text. Each character takes
// its wcwidth in columns (combining marks none, East Asian wide characters two, an
// unprintable character one); a byte that begins no valid character is a character of its
// own, one column wide.
ULONG   PmTextColumns(PCSZ pchText, ULONG cbText);
// The bytes of the first character of the text: 1 for a byte that begins none, 0 for no text.
ULONG   PmCharSize(PCSZ pchText, ULONG cbText);
