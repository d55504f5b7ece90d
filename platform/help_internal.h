// Internal: the help instance record and the pieces of the help manager that share it.
#pragma once

#include "help_format.h"
#include "pmhelp.h"
#include "pmres.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class HelpWindow;

// One row of a help table: a window's subtable and extended help panel.
struct HelpRow {
    USHORT windowId = 0;
    USHORT subtableId = 0;
    USHORT extendedPanel = 0;
};

enum class SubitemLookup { Found, NotFound, Malformed };

// Posted by the instance to itself after asking HM_EXT_HELP_UNDEFINED: the program's answer,
// posted during that question, is queued before it, so its arrival ends the user's request.
#define HM_REQUEST_ENDED 0x02F0

struct HelpInstanceData {
    HWND hwnd = NULLHANDLE;                 // the instance's object window
    HAB hab = NULLHANDLE;
    vskhelp::Library library;
    std::string title;
    bool showPanelIds = false;
    HMODULE tableModule = 0;
    USHORT tableId = 0;                     // 0: no help table
    std::vector<HWND> associated;
    bool extHelpUndefinedAsked = false;     // HM_EXT_HELP_UNDEFINED already asked for this request
    std::unique_ptr<HelpWindow> window;     // created on the first panel shown

    HelpInstanceData();
    ~HelpInstanceData();
};

// help_table.cpp: reading the help table and subtable resources.
bool HelpTableIsValid(const HELPTABLEDEF* table, std::string& why);
std::optional<HelpRow> HelpFindRow(HMODULE hmod, USHORT tableId, USHORT windowId);
SubitemLookup HelpFindSubitem(HMODULE hmod, USHORT subtableId, USHORT itemId, USHORT& panel);

// help_library.cpp: reading the library file. missing: there is no file at that path.
ULONG HelpLoadLibrary(const char* path, vskhelp::Library& library, std::string& why, bool& missing);

// help_instance.cpp: the registry of live instances.
HelpInstanceData* HelpInstanceFromHwnd(HWND hwnd);
const std::vector<std::unique_ptr<HelpInstanceData>>& HelpInstances();

// help_context.cpp: requests resolved to panels.
// The associated window that hwnd belongs to (hwnd itself, or one up its owner chain), if any.
HWND HelpAssociatedWindowOf(const HelpInstanceData& inst, HWND hwnd);
// The window that receives notifications for a request about hwnd (a frame's client).
HWND HelpNotifyWindow(const HelpInstanceData& inst, HWND hwnd);
void HelpContextHook(HWND hwndActive, USHORT idFocusOrMenuItem);
ULONG HelpExtendedHelp(HelpInstanceData& inst, HWND hwnd);
ULONG HelpKeysHelp(HelpInstanceData& inst, HWND hwnd);
void HelpRequestEnded(HelpInstanceData& inst);

// help_display.cpp: what the help window shows; every failure also goes to HM_ERROR.
ULONG HelpShowPanel(HelpInstanceData& inst, unsigned panelId, HWND hwndNotify);
ULONG HelpShowIndex(HelpInstanceData& inst);
void HelpDismiss(HelpInstanceData& inst);
void HelpNotifyError(HWND hwndNotify, ULONG code);
