// A small demonstration program on the window system: a frame with a menu and a dialog with every control kind.
#pragma once

#include "pm.h"

#include <string>
#include <vector>

// Ids of the demonstration's resources and controls.
enum DemoId : USHORT {
    ID_DEMO = 1,
    IDM_FILE = 2,
    IDM_SHOWDIALOG = 101,
    IDM_OPTIONS = 10,
    IDM_CHECKED = 102,
    IDM_DISABLED = 103,
    IDD_DEMO = 500,
    IDD_NEST = 600,
    ID_NAME = 501,
    ID_NOTES = 502,
    ID_LIST = 503,
    ID_RADIO_A1 = 504,
    ID_RADIO_A2 = 505,
    ID_RADIO_B1 = 506,
    ID_RADIO_B2 = 507,
    ID_CHECK = 508,
    ID_HELP = 509,
    ID_NEST = 601,
};

// What the demonstration's client and dialogs saw.
struct DemoLog {
    std::vector<USHORT> messages;      // every message the client procedure received
    std::vector<USHORT> commands;      // WM_COMMAND ids at the client
    std::vector<std::pair<SHORT, SHORT>> clicks;   // WM_BUTTON1DOWN positions
    int saves = 0;                     // WM_SAVEAPPLICATION
    int sizes = 0;                     // WM_SIZE
    std::string dropped;               // text of the last drop
    bool acceptDrops = true;
    std::string name;                  // dialog result fields
    USHORT radioA = 0, check = 0;
    std::vector<USHORT> nestResults;   // results of nested dialogs, innermost first
    std::vector<bool> ownerEnabledInside;
};

extern DemoLog demoLog;

void DemoRegisterResources();
HWND DemoCreateFrame(HWND* client);          // registers the class, creates the frame (hidden)
MRESULT DEMOCLIENTPROC(HWND, USHORT, MPARAM, MPARAM);
MRESULT DEMODLGPROC(HWND, USHORT, MPARAM, MPARAM);
MRESULT NESTDLGPROC(HWND, USHORT, MPARAM, MPARAM);
