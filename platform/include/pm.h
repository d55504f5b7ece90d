// Every public header of the platform layer.
#pragma once

#include "pmtypes.h"
#include "pmwin.h"
#include "pmgpi.h"
#include "pmres.h"
#if __has_include("pmdos.h")
#include "pmdos.h"
#endif
#if __has_include("pmprf.h")
#include "pmprf.h"
#endif
#if __has_include("pmhelp.h")
#include "pmhelp.h"
#endif
