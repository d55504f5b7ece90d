// Internal: the window table, window records and the helpers the window-system files share.
#pragma once

#include "pmwin.h"
#include "pmgpi.h"
#include "pmres.h"
#include "pm_lasterror.h"

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

class QEvent;

namespace pm {

enum class Kind { Object, Client, Frame, Button, Static, Entry, Mle, ListBox, Menu, TitleBar, Progress };

struct Window {
    HWND hwnd = 0;
    Kind kind = Kind::Object;
    std::string cls;
    PFNWP proc = nullptr;
    USHORT id = 0;
    ULONG style = 0;
    HWND parent = 0;                 // HWND_DESKTOP, HWND_OBJECT or a window
    HWND owner = 0;
    std::string text;
    std::vector<BYTE> words;
    QPointer<QWidget> widget;
    LONG x = 0, y = 0, cx = 0, cy = 0;   // PM rectangle in the parent's PM coordinates
    std::vector<HWND> children;      // creation order
    bool updateEnabled = true;
    bool enabled = true;             // kept for top-levels, whose Qt widget stays enabled
    // frames and dialogs
    HWND client = 0, menu = 0, titlebar = 0;
    ULONG frameFlags = 0;
    LONG titleHeight = 0;
    const ACCELTABLEDEF* accel = nullptr;
    bool isDialog = false;
    bool dismissed = false;
    USHORT result = 0;
    bool stateEcho = false;          // a window-state change we asked for ourselves
    // A maximize or restore whose rectangle the desktop chooses: the window was told a
    // guess, so the next size the desktop reports is passed on even when it looks unchanged.
    bool placementUnconfirmed = false;
    // entry fields
    LONG textLimit = 32;
    void* data = nullptr;            // the window system's own per-window data (message boxes)
};

// ---- table (win_table.cpp)
Window* find(HWND hwnd);                // main thread; records PMERR_INVALID_HWND when stale
Window* peek(HWND hwnd);                // same without recording an error
bool isLive(HWND hwnd);                 // any thread
HWND allocate(Window* w);               // takes ownership
void release(HWND hwnd);                // frees the slot, bumps its generation
HWND hwndOfWidget(const QWidget* w);    // nearest window of a widget (within its top-level)
void bindWidget(Window* w, QWidget* widget);
std::vector<HWND> topLevels();
std::vector<HWND> objectWindows();    // the windows whose parent is HWND_OBJECT
bool onMainThread();
bool fail(ULONG id, const char* text);  // records the error, returns false

// ---- classes (win_table.cpp)
struct ClassInfo {
    PFNWP proc = nullptr;
    ULONG style = 0;
    USHORT cbData = 0;
    Kind kind = Kind::Client;
};
const ClassInfo* findClass(const std::string& name);
void registerBuiltinClasses();

// ---- creation (win_create.cpp)
HWND createWindow(HWND parent, PCSZ cls, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                  HWND owner, HWND behind, USHORT id, PVOID ctlData);
QWidget* makeControlWidget(Window* w, QWidget* parent);

// ---- geometry (win_geometry.cpp)
LONG screenHeight();
LONG parentHeight(const Window* w);          // height of the parent's PM coordinate space
void applyGeometry(Window* w);               // PM rectangle -> Qt geometry
void relayoutChildren(Window* parent);       // keeps children's lower-left distances
bool syncFromQt(Window* w);                  // Qt geometry -> PM rectangle; true if size changed
void sendSize(HWND hwnd, LONG oldCx, LONG oldCy, LONG cx, LONG cy);
HWND frameOf(HWND hwnd);                     // the top-level window holding hwnd
void layoutFrame(Window* frame);
void fillSwp(const Window* w, SWP* swp);

// ---- queue (win_queue.cpp)
void postInput(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2, QEvent* original, QWidget* target);
bool replayCurrentInput(HWND hwnd, USHORT msg, bool* accepted);   // from WinDefWindowProc
bool replayingInput();
void postUnlessWaiting(HWND hwnd, USHORT msg, MPARAM mp1);   // any thread
void dropPendingPress(HWND hwnd, USHORT downMsg);
void onWidgetResized(HWND hwnd);
void onWindowStateChanged(HWND hwnd);
USHORT menuHelpId(QWidget* menuPopup);
// The item highlighted on a menu bar that has the keyboard with no pull-down open, else 0.
USHORT menuBarHelpId(HWND menu);
void endMenuKeyboardMode(QWidget* focus);   // after help asked from the menu
int dispatchDepth();
bool queueEmpty();                           // nothing posted waits to be fetched
void nestedLoop(int delta);                  // a modal loop counts as a nested one
bool takeQuitRepost();
void installInputFilter();                   // win_input.cpp
void sendSaveApplication();

// ---- frames, menus, accelerators
LONG titleBarHeight();
void makeFrameWidget(Window* w, ULONG fcf, bool dialog);
bool frameKeys(HWND frame, USHORT fs, USHORT ch, USHORT vk);
bool frameSysCommand(HWND frame, USHORT cmd);
MRESULT frameProc(HWND, USHORT, MPARAM, MPARAM);
MRESULT titleBarProc(HWND, USHORT, MPARAM, MPARAM);
MRESULT menuProc(HWND, USHORT, MPARAM, MPARAM);
HWND createMenuBar(Window* frame, const MENUDEF* def);
bool translateAccel(HWND frame, USHORT fs, USHORT ch, USHORT vk);
bool menuItemDisabled(HWND menu, USHORT id, bool* found);
bool openMenuByMnemonic(HWND menu, QChar letter);
void callHelpHook(HWND active, USHORT id);
bool helpHookSet();
QString pmText(const std::string& s);        // '~' mnemonics -> Qt '&'

// ---- controls
MRESULT buttonProc(HWND, USHORT, MPARAM, MPARAM);
MRESULT staticProc(HWND, USHORT, MPARAM, MPARAM);
MRESULT entryProc(HWND, USHORT, MPARAM, MPARAM);
MRESULT mleProc(HWND, USHORT, MPARAM, MPARAM);
MRESULT listBoxProc(HWND, USHORT, MPARAM, MPARAM);
MRESULT progressProc(HWND, USHORT, MPARAM, MPARAM);
QWidget* makeButton(Window* w, QWidget* parent);
QWidget* makeStatic(Window* w, QWidget* parent);
QWidget* makeEntry(Window* w, QWidget* parent);
QWidget* makeMle(Window* w, QWidget* parent);
QWidget* makeListBox(Window* w, QWidget* parent);
QWidget* makeProgress(Window* w, QWidget* parent);
void setEntryText(Window* w, const QString& text);
void setControlText(Window* w);              // Window::text -> widget
std::string controlText(Window* w);          // widget -> text
void pressButton(HWND button, USHORT source);
void clickRadio(HWND button);

// ---- dialogs
bool dialogKey(HWND dlg, USHORT fs, USHORT ch, USHORT vk);
void focusFirstTabStop(HWND dlg);
HWND buildDialog(HWND parent, HWND owner, PFNWP proc, const DLGTEMPLATEDEF* t, USHORT id, PVOID create);
USHORT runDialog(HWND dlg);
void keepAboveOwner(Window* w);                     // a top-level dialog and its owner's frame
void dialogUnits(LONG* cxUnit4, LONG* cyUnit8);    // pixels per 4 x units and per 8 y units

// ---- drop (win_drop.cpp)
bool handleDragEvent(HWND hwnd, QEvent* e);

// ---- test automation (test_automation.cpp)
void testDialogShown(HWND dlg, USHORT id, bool messageBox);
void testDialogClosed(HWND dlg);

// ---- presentation
QFont windowFont(HWND hwnd);
// The advance every character of a fixed-pitch font has (possibly fractional), judged from its
// glyphs; 0 for a proportional font. The font's own flag is not trusted.
qreal fixedPitchCell(const QFont& font);

}  // namespace pm
