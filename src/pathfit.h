// Fitting a path into a given number of display columns, with "..." for what is left out.
#pragma once

#include "pmtypes.h"

// Result 1: out holds at most n display columns to show. Result 0: no useful form fits and out
// must not be used. out must hold strlen(text) + 1 bytes.
USHORT ShortenPath(const char* text, char* out, USHORT n);

const char* PathNamePart(const char* text);
USHORT DrivePrefixLength(const char* text);
USHORT PathSegmentLength(const char* position);
USHORT DotPartLength(const char* position);
USHORT WordLength(const char* position);
