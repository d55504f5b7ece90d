// The resource tables of the program that the modules and the start-up register and load.
#pragma once

#include "pmres.h"

extern const DLGTEMPLATEDEF ErrorDialogTemplate;   // dialog 400

// ---- Application shell: the main frame's resources, the help tables, the one registration.
extern const MENUDEF MainMenu;               // menu bar 1
extern const ACCELTABLEDEF MainAccelTable;   // accelerator table 1
extern const ICONDEF ProgramIcon;            // icon 1
extern const HELPTABLEDEF HelpTable;         // help table 6019

struct HelpSubtableResource {
    USHORT Id;
    HELPTABLEDEF Table;
};
extern const HelpSubtableResource HelpSubtables[];
extern const USHORT HelpSubtableCount;

// Registers every resource of the program (menu, accelerators, icon, dialog templates, help
// tables) as the program module's table; called once before the main frame is created.
BOOL RegisterProgramResources();

// ---- The progress window's own lines (dialog 1400).
struct ProgressActionText {
    USHORT Action;       // ProgressAction
    const char* Line;    // the first line; %s: the ZIP file
    const char* One;     // what the count counts: one, and more
    const char* Many;
};
extern const ProgressActionText ProgressActionTexts[];   // the first is for any other command
extern const USHORT ProgressActionTextCount;
extern const char ProgressStartingText[];
extern const char ProgressWritingText[];
extern const char ProgressStoppingText[];
