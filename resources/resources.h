// The resource tables of the program that the modules and the start-up register and load.
#pragma once

#include "pmres.h"

extern const DLGTEMPLATEDEF ErrorDialogTemplate;   // dialog 400
