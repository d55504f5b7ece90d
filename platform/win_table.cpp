// The window table (handles with generations), the class registry, relations and window words.
#include "win_internal.h"

#include <QCoreApplication>
#include <QHash>
#include <QThread>
#include <cstring>
#include <map>
#include <mutex>

namespace pm {
namespace {

// A handle is (generation << 16) | slot, with windowSlots from 1 and generations from 1, so no
// window handle can equal one of the special handles 1 to 4.
struct Slot {
    // This is null while the slot is free.
    Window* w = nullptr;
    // Generations start at 1 and are never 0, so a handle always has nonzero high bits.
    USHORT generation = 1;
};

// This lock guards windowSlots and freeSlots; lookup assumes the caller holds it.
std::mutex tableLock;
// Slot 0 is allocated but never handed out, so a handle whose low 16 bits are 0 never resolves.
std::vector<Slot> windowSlots(1);
// Released slots are reused last-in first-out.
std::vector<size_t> freeSlots;
// This maps each bound widget to its handle, for hwndOfWidget.
QHash<const QWidget*, HWND> widgetWindows;
std::map<std::string, ClassInfo> classes;

// The low 16 bits are the slot and the bits above are the generation; generation 2 in slot 5 gives
// 0x00020005.
size_t slotOf(HWND h) { return h & 0xFFFF; }
USHORT generationOf(HWND h) { return (USHORT)(h >> 16); }

// A stale handle whose slot has since been released, or reused under a newer generation, resolves
// to null.
Window* lookup(HWND h)
{
    size_t s = slotOf(h);
    if (s == 0 || s >= windowSlots.size()) return nullptr;
    return windowSlots[s].generation == generationOf(h) ? windowSlots[s].w : nullptr;
}

}  // namespace

// This is false before the QCoreApplication exists.
bool onMainThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// It returns false so that callers can write return fail(...), which yields FALSE, or with the
// comma operator, 0.
bool fail(ULONG id, const char* text)
{
    PmSetLastError(id, text);
    return false;
}

// Unlike find, a miss here sets no error.
Window* peek(HWND hwnd)
{
    std::lock_guard<std::mutex> g(tableLock);
    return lookup(hwnd);
}

Window* find(HWND hwnd)
{
    Window* w = peek(hwnd);
    if (!w) fail(PMERR_INVALID_HWND, "The window handle is not valid (the window does not exist or was destroyed)");
    return w;
}

bool isLive(HWND hwnd) { return peek(hwnd) != nullptr; }

// A reused slot keeps the generation that release bumped, and a new slot starts at 1; the very
// first window therefore gets slot 1, generation 1, handle 0x00010001.
HWND allocate(Window* w)
{
    std::lock_guard<std::mutex> g(tableLock);
    size_t s;
    if (!freeSlots.empty()) {
        s = freeSlots.back();
        freeSlots.pop_back();
    } else {
        s = windowSlots.size();
        windowSlots.push_back(Slot{});
    }
    windowSlots[s].w = w;
    w->hwnd = ((HWND)windowSlots[s].generation << 16) | (HWND)s;
    return w->hwnd;
}

// The slot is cleared and its generation bumped under the lock so old handles stop resolving. The
// widget mapping is removed and the Window deleted afterwards, outside the lock. An unknown handle
// is ignored.
void release(HWND hwnd)
{
    Window* w;
    {
        std::lock_guard<std::mutex> g(tableLock);
        w = lookup(hwnd);
        if (!w) return;
        Slot& slot = windowSlots[slotOf(hwnd)];
        slot.w = nullptr;
        // The wrap goes from 0xFFFF to 1, skipping 0.
        slot.generation = (USHORT)(slot.generation == 0xFFFF ? 1 : slot.generation + 1);
        freeSlots.push_back(slotOf(hwnd));
    }
    if (w->widget) widgetWindows.remove(w->widget.data());
    delete w;
}

void bindWidget(Window* w, QWidget* widget)
{
    w->widget = widget;
    widgetWindows.insert(widget, w->hwnd);
}

// The walk goes up the parent chain, stopping at the first widget bound to a window. It does not
// climb past the enclosing top-level widget and returns 0 if nothing in that range is bound.
HWND hwndOfWidget(const QWidget* widget)
{
    for (const QWidget* p = widget; p; p = p->parentWidget()) {
        auto it = widgetWindows.constFind(p);
        if (it != widgetWindows.constEnd()) return *it;
        if (p->isWindow()) break;
    }
    return 0;
}

namespace {

// Children are found by scanning every slot, so they come out in slot order; the list is copied
// under the lock.
std::vector<HWND> childrenOf(HWND parent)
{
    std::vector<HWND> out;
    std::lock_guard<std::mutex> g(tableLock);
    for (size_t s = 1; s < windowSlots.size(); ++s)
        if (windowSlots[s].w && windowSlots[s].w->parent == parent) out.push_back(windowSlots[s].w->hwnd);
    return out;
}

}  // namespace

std::vector<HWND> topLevels() { return childrenOf(HWND_DESKTOP); }

std::vector<HWND> objectWindows() { return childrenOf(HWND_OBJECT); }

// The pointer stays valid when other classes are added, since std::map nodes do not move;
// re-registering the same name overwrites this entry in place.
const ClassInfo* findClass(const std::string& name)
{
    auto it = classes.find(name);
    return it == classes.end() ? nullptr : &it->second;
}

// Each Kind tells the creation code which widget to build for the class.
void registerBuiltinClasses()
{
    classes[WC_FRAME] = ClassInfo{frameProc, CS_FRAME, 0, Kind::Frame};
    classes[WC_BUTTON] = ClassInfo{buttonProc, 0, 0, Kind::Button};
    classes[WC_STATIC] = ClassInfo{staticProc, 0, 0, Kind::Static};
    classes[WC_ENTRYFIELD] = ClassInfo{entryProc, 0, 0, Kind::Entry};
    classes[WC_MLE] = ClassInfo{mleProc, 0, 0, Kind::Mle};
    classes[WC_LISTBOX] = ClassInfo{listBoxProc, 0, 0, Kind::ListBox};
    classes[WC_PROGRESS] = ClassInfo{progressProc, 0, 0, Kind::Progress};
    classes[WC_MENU] = ClassInfo{menuProc, 0, 0, Kind::Menu};
    classes[WC_TITLEBAR] = ClassInfo{titleBarProc, 0, 0, Kind::TitleBar};
}

}  // namespace pm

using namespace pm;

// Names beginning with '#' are kept for the built-in classes. Registering an existing name
// replaces its procedure, style and data size. Success clears the last error.
BOOL WinRegisterClass(HAB, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, USHORT cbWindowData)
{
    if (!pszClassName || !*pszClassName || !pfnWndProc)
        return fail(PMERR_INVALID_PARAMETER, "WinRegisterClass: a class needs a name and a window procedure");
    if (pszClassName[0] == '#')
        return fail(PMERR_INVALID_CLASS, "WinRegisterClass: names beginning with '#' belong to the system classes");
    classes[pszClassName] = ClassInfo{pfnWndProc, flStyle, cbWindowData, Kind::Client};
    PmClearLastError();
    return TRUE;
}

BOOL WinIsWindow(HAB, HWND hwnd) { return peek(hwnd) ? TRUE : FALSE; }

HWND WinQueryDesktopWindow(HAB) { return HWND_DESKTOP; }

namespace {

// Siblings come from the parent's children list or, under the desktop, from topLevels in slot
// order. The result is 0 past either end, when the window is not in the list, or when the parent
// is gone.
HWND sibling(Window* w, int step)
{
    std::vector<HWND> list;
    if (Window* p = peek(w->parent)) list = p->children;
    else if (w->parent == HWND_DESKTOP) list = topLevels();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] != w->hwnd) continue;
        // For the first child with a step of -1, j is -1, so the result is 0.
        long j = (long)i + step;
        return j >= 0 && j < (long)list.size() ? list[(size_t)j] : 0;
    }
    return 0;
}

}  // namespace

HWND WinQueryWindow(HWND hwnd, SHORT cmd)
{
    Window* w = find(hwnd);
    if (!w) return 0;
    switch (cmd) {
    case QW_OWNER: return w->owner;
    case QW_PARENT: return w->parent;
    case QW_NEXT: return sibling(w, 1);
    case QW_PREV: return sibling(w, -1);
    case QW_TOP: return w->children.empty() ? 0 : w->children.front();
    case QW_BOTTOM: return w->children.empty() ? 0 : w->children.back();
    // The frame is looked up from the owner; a window with no owner gives 0.
    case QW_FRAMEOWNER: return w->owner ? frameOf(w->owner) : 0;
    default: fail(PMERR_PARAMETER_OUT_OF_RANGE, "WinQueryWindow: unknown relation"); return 0;
    }
}

// The first child in list order with a matching id wins. Entries that are no longer live are
// skipped via peek, and an invalid parent fails with PMERR_INVALID_HWND from find.
HWND WinWindowFromID(HWND hwndParent, USHORT id)
{
    std::vector<HWND> list;
    if (hwndParent == HWND_DESKTOP) list = topLevels();
    else if (Window* p = find(hwndParent)) list = p->children;
    else return 0;
    for (HWND h : list)
        if (Window* c = peek(h); c && c->id == id) return h;
    fail(PMERR_WINDOW_NOT_FOUND, "WinWindowFromID: no child window has this id");
    return 0;
}

// ---- enumeration: a snapshot of the children taken at WinBeginEnumWindows
namespace {
// The list is fixed when the enumeration begins, and next is the cursor into it.
struct Enumeration {
    std::vector<HWND> list;
    size_t next = 0;
};
std::map<HENUM, Enumeration> enumerations;
// Enumeration handles only count up and are never reused.
HENUM nextEnum = 0x7E000001;
}  // namespace

HENUM WinBeginEnumWindows(HWND hwnd)
{
    Enumeration e;
    if (hwnd == HWND_DESKTOP) e.list = topLevels();
    else if (Window* w = find(hwnd)) e.list = w->children;
    else return 0;
    HENUM h = nextEnum++;
    enumerations[h] = e;
    return h;
}

// The end of the list returns 0 without recording an error.
HWND WinGetNextWindow(HENUM henum)
{
    auto it = enumerations.find(henum);
    if (it == enumerations.end()) {
        fail(PMERR_INVALID_HENUM, "WinGetNextWindow: the enumeration handle is not valid");
        return 0;
    }
    Enumeration& e = it->second;
    while (e.next < e.list.size()) {
        HWND h = e.list[e.next++];
        if (peek(h)) return h;      // windows destroyed meanwhile are skipped
    }
    return 0;
}

BOOL WinEndEnumWindows(HENUM henum)
{
    if (enumerations.erase(henum) == 0)
        return fail(PMERR_INVALID_HENUM, "WinEndEnumWindows: the enumeration handle is not valid");
    return TRUE;
}

// ---- window words
namespace {

// The access must fit entirely inside the class's window data; with 8 bytes of words, a ULONG at
// index 6 needs bytes 6 to 9 and fails.
bool wordRange(Window* w, SHORT index, size_t size)
{
    if (index >= 0 && (size_t)index + size <= w->words.size()) return true;
    return fail(PMERR_PARAMETER_OUT_OF_RANGE, "Window word index outside the class's window data");
}

}  // namespace

// A failed range check returns 0, with the error recorded by wordRange.
USHORT WinQueryWindowUShort(HWND hwnd, SHORT index)
{
    Window* w = find(hwnd);
    if (!w) return 0;
    if (index == QWS_ID) return w->id;
    USHORT v = 0;
    if (wordRange(w, index, sizeof v)) std::memcpy(&v, &w->words[(size_t)index], sizeof v);
    return v;
}

BOOL WinSetWindowUShort(HWND hwnd, SHORT index, USHORT us)
{
    Window* w = find(hwnd);
    if (!w) return FALSE;
    if (index == QWS_ID) { w->id = us; return TRUE; }
    if (!wordRange(w, index, sizeof us)) return FALSE;
    std::memcpy(&w->words[(size_t)index], &us, sizeof us);
    return TRUE;
}

ULONG WinQueryWindowULong(HWND hwnd, SHORT index)
{
    Window* w = find(hwnd);
    if (!w) return 0;
    if (index == QWL_STYLE) return w->style;
    ULONG v = 0;
    if (wordRange(w, index, sizeof v)) std::memcpy(&v, &w->words[(size_t)index], sizeof v);
    return v;
}

// The style goes through WinSetWindowBits with a full mask, so changes to the visible and disabled
// bits take effect on the window.
BOOL WinSetWindowULong(HWND hwnd, SHORT index, ULONG ul)
{
    Window* w = find(hwnd);
    if (!w) return FALSE;
    if (index == QWL_STYLE) return WinSetWindowBits(hwnd, QWL_STYLE, ul, 0xFFFFFFFFu);
    if (!wordRange(w, index, sizeof ul)) return FALSE;
    std::memcpy(&w->words[(size_t)index], &ul, sizeof ul);
    return TRUE;
}

PVOID WinQueryWindowPtr(HWND hwnd, SHORT index)
{
    Window* w = find(hwnd);
    if (!w) return nullptr;
    if (index == QWP_PFNWP) return (PVOID)w->proc;
    PVOID v = nullptr;
    if (wordRange(w, index, sizeof v)) std::memcpy(&v, &w->words[(size_t)index], sizeof v);
    return v;
}

BOOL WinSetWindowPtr(HWND hwnd, SHORT index, PVOID p)
{
    Window* w = find(hwnd);
    if (!w) return FALSE;
    if (index == QWP_PFNWP) { w->proc = (PFNWP)p; return TRUE; }
    if (!wordRange(w, index, sizeof p)) return FALSE;
    std::memcpy(&w->words[(size_t)index], &p, sizeof p);
    return TRUE;
}

// Other indexes are a read-modify-write through the ULONG accessors, which check the range: with
// old 0x0F, data 0xF0 and mask 0x30, the result is 0x0F | 0x30 = 0x3F.
BOOL WinSetWindowBits(HWND hwnd, SHORT index, ULONG flData, ULONG flMask)
{
    Window* w = find(hwnd);
    if (!w) return FALSE;
    if (index != QWL_STYLE) {
        ULONG v = WinQueryWindowULong(hwnd, index);
        return WinSetWindowULong(hwnd, index, (v & ~flMask) | (flData & flMask));
    }
    ULONG old = w->style;
    w->style = (old & ~flMask) | (flData & flMask);
    // The visible and disabled bits are states: changing them changes the window.
    if ((old ^ w->style) & WS_VISIBLE) WinShowWindow(hwnd, (w->style & WS_VISIBLE) ? TRUE : FALSE);
    if ((old ^ w->style) & WS_DISABLED) WinEnableWindow(hwnd, (w->style & WS_DISABLED) ? FALSE : TRUE);
    return TRUE;
}

// This returns the previous procedure, or null for an invalid window or a null pfnwp; a null pfnwp
// records no error.
PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp)
{
    Window* w = find(hwnd);
    if (!w || !pfnwp) return nullptr;
    PFNWP old = w->proc;
    w->proc = pfnwp;
    return old;
}
