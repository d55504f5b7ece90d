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
