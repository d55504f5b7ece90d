// Templates of the program's dialogs (the actions, the viewer, the progress window, New file,
// the settings, the first run and About), which the program registers with its other resources.
#pragma once

#include "pmres.h"

extern const DLGTEMPLATEDEF ExtractDialogTemplate;     // dialog 200
extern const DLGTEMPLATEDEF DropDialogTemplate;        // dialog 300
extern const DLGTEMPLATEDEF AddDialogTemplate;         // dialog 500
extern const DLGTEMPLATEDEF DeleteDialogTemplate;      // dialog 600
extern const DLGTEMPLATEDEF AboutDialogTemplate;       // dialog 700
extern const DLGTEMPLATEDEF ViewSelectionTemplate;     // dialog 800
extern const DLGTEMPLATEDEF NewDialogTemplate;         // dialog 900
extern const DLGTEMPLATEDEF DefaultsDialogTemplate;    // dialog 1000
extern const DLGTEMPLATEDEF InstallDialogTemplate;     // dialog 1100
extern const DLGTEMPLATEDEF ViewWindowTemplate;        // dialog 1200
extern const DLGTEMPLATEDEF IntroDialogTemplate;       // dialog 1300
extern const DLGTEMPLATEDEF ProgressWindowTemplate;    // dialog 1400
extern const DLGTEMPLATEDEF ConfigDialogTemplate;      // dialog 2000
extern const DLGTEMPLATEDEF LocationsDialogTemplate;   // dialog 2100

// The same dialogs as resource rows (RT_DIALOG, id, template), to be copied into the
// program's resource table.
extern const PMRESOURCE SettingsDialogResources[];
extern const USHORT SettingsDialogResourceCount;
