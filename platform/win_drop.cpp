// Files dropped from the desktop's file manager: the query at drag-enter, the drop as a block of paths.
#include "win_internal.h"
#include "pmdos.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <cstring>

namespace pm {
namespace {

bool localFiles(const QMimeData* data, QByteArray* joined)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty()) return false;
    QStringList paths;
    for (const QUrl& u : data->urls()) {
        // A line break inside a name would read as two names, one of them never dropped.
        if (!u.isLocalFile() || u.toLocalFile().contains('\n')) return false;
        paths << u.toLocalFile();
    }
    *joined = paths.join('\n').toUtf8();
    return true;
}

// The block belongs to the receiver from now on; it frees it with DosFreeSeg.
void deliver(HWND hwnd, const QByteArray& paths)
{
    SEL sel = 0;
    ULONG size = FILEDROP_HEADER + (ULONG)paths.size() + 1;
    if (DosAllocSeg(size, &sel, 0) != 0) return;
    auto* block = static_cast<char*>(MAKEP(sel, 0));
    std::memset(block, 0, FILEDROP_HEADER);
    std::memcpy(block + FILEDROP_HEADER, paths.constData(), (size_t)paths.size());
    block[size - 1] = 0;
    if (!WinPostMsg(hwnd, WM_FILEDROP, MPFROMP(block), 0)) DosFreeSeg(sel);
}

}  // namespace

bool handleDragEvent(HWND hwnd, QEvent* e)
{
    Window* w = peek(hwnd);
    if (!w || w->kind != Kind::Client) return false;
    auto* drop = static_cast<QDropEvent*>(e);
    QByteArray paths;
    if (!localFiles(drop->mimeData(), &paths)) {
        drop->ignore();
        return true;
    }
    if (e->type() == QEvent::Drop) {
        drop->acceptProposedAction();
        deliver(hwnd, paths);
        return true;
    }
    // Asked directly: the answer is needed now, and a busy program's queue filter must not eat it.
    bool yes = WinSendMsg(hwnd, WM_FILEDROPQUERY, 0, 0) != 0;
    if (yes) drop->acceptProposedAction();
    else drop->ignore();
    return true;
}

}  // namespace pm
