// The file-open dialog's procedure: moving through directories and choosing a matching file.
#include "fileopen.h"

#include "ids.h"
#include "pmwin.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The directory line is 188 dialog units wide, 47 characters of the font's average width; the
// lower-case letters of paths run wider than that, so a margin keeps the end of a shortened one
// from being clipped.
constexpr std::size_t DirectoryWidth = 34;
constexpr USHORT MessageStyle = MB_OK | MB_ICONEXCLAMATION | MB_MOVEABLE;

// The dialogs of this library are modal, one at a time per nesting level: each showing's
// state is found through its window.
struct OpenDialog {
    HWND Window;
    // Not owned: the caller's FileOpenState, passed as creation data, must stay alive until
    // WM_DESTROY or ForgetState removes this entry.
    FileOpenState* State;
};
// Entries are added at WM_INITDLG and removed at WM_DESTROY or by ForgetState; several can exist
// at once when dialogs nest.
std::vector<OpenDialog> OpenDialogs;

// Null before WM_INITDLG has registered the window or after it is forgotten; the procedure then
// leaves the message to WinDefDlgProc.
FileOpenState* StateOf(HWND hwnd)
{
    for (const OpenDialog& dialog : OpenDialogs)
        if (dialog.Window == hwnd)
            return dialog.State;
    return nullptr;
}

// Removes the first entry for the window; OnInit adds one per window.
void Forget(HWND hwnd)
{
    for (auto it = OpenDialogs.begin(); it != OpenDialogs.end(); ++it)
        if (it->Window == hwnd) {
            OpenDialogs.erase(it);
            return;
        }
}

void Tell(HWND hwnd, const FileOpenState& state, const std::string& text)
{
    // Modal over the dialog; focus then goes back to the name field so the user can correct the
    // name.
    WinMessageBox(HWND_DESKTOP, hwnd, text.c_str(), state.Title.c_str(), 0, MessageStyle);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, IDC_FILEOPEN_NAME));
}

void FillList(HWND hwnd, USHORT id, const std::vector<std::string>& names)
{
    HWND list = WinWindowFromID(hwnd, id);
    // Repainting is held off while the list is rebuilt and turned back on once at the end.
    WinEnableWindowUpdate(list, FALSE);
    WinSendMsg(list, LM_DELETEALL, MPVOID, MPVOID);
    for (const std::string& name : names)
        WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(const_cast<char*>(name.c_str())));
    WinEnableWindowUpdate(list, TRUE);
}

// Shows directory when it can be read; otherwise says why and keeps the one shown.
bool ChangeTo(HWND hwnd, FileOpenState& state, const std::string& directory)
{
    DirectoryListing listing;
    std::string why;
    // The listing is read into a local first, so a failure leaves the shown directory, lists and
    // picked name as they were.
    if (!ReadDirectory(directory, state.Filter, listing, why)) {
        Tell(hwnd, state, "Cannot open the directory " + directory + ": " + why);
        return false;
    }
    state.Directory = directory;
    state.Listing = std::move(listing);
    // A picked name belongs to the old directory's list, so it is dropped along with the field's
    // text.
    state.Picked.clear();
    state.PickedText.clear();
    WinSetDlgItemText(hwnd, IDC_FILEOPEN_DIRECTORY, FitDirectory(directory, DirectoryWidth).c_str());
    WinSetDlgItemText(hwnd, IDC_FILEOPEN_NAME, "");
    FillList(hwnd, IDC_FILEOPEN_FILES, state.Listing.Files);
    FillList(hwnd, IDC_FILEOPEN_DIRS, state.Listing.Directories);
    return true;
}

LONG SelectedLine(HWND hwnd, USHORT id)
{
    // The first selected line, or a negative value when none is selected, which the callers check
    // for.
    return SLONGFROMMR(WinSendDlgItemMsg(hwnd, id, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), MPVOID));
}

void EnterSelectedDirectory(HWND hwnd, FileOpenState& state)
{
    LONG line = SelectedLine(hwnd, IDC_FILEOPEN_DIRS);
    // A line outside the listing, as with no selection, is ignored.
    if (line < 0 || static_cast<std::size_t>(line) >= state.Listing.Directories.size())
        return;
    // ".." resolves lexically to the parent, e.g. "/a/b" with ".." gives "/a".
    ChangeTo(hwnd, state, ResolveName(state.Directory, state.Listing.Directories[line]));
}

// A file picked in the list goes into the name field; its exact bytes are kept, since the
// field shows text and a name need not be valid text.
void PickSelectedFile(HWND hwnd, FileOpenState& state)
{
    LONG line = SelectedLine(hwnd, IDC_FILEOPEN_FILES);
    if (line < 0 || static_cast<std::size_t>(line) >= state.Listing.Files.size())
        return;
    state.Picked = state.Listing.Files[line];
    WinSetDlgItemText(hwnd, IDC_FILEOPEN_NAME, state.Picked.c_str());
    // The field may show the name differently or cut it at its limit of ResultSize - 1, so what it
    // really holds is read back and kept for TypedName to recognise.
    std::vector<char> text(state.ResultSize + 1);
    WinQueryDlgItemText(hwnd, IDC_FILEOPEN_NAME, static_cast<SHORT>(text.size()), text.data());
    state.PickedText = text.data();
}

std::string TypedName(HWND hwnd, const FileOpenState& state)
{
    std::vector<char> text(state.ResultSize + 1);
    WinQueryDlgItemText(hwnd, IDC_FILEOPEN_NAME, static_cast<SHORT>(text.size()), text.data());
    std::string typed = text.data();
    // While the field is unchanged since the pick, it stands for the exact name from the list; any
    // edit makes the typed text count instead.
    if (!state.PickedText.empty() && typed == state.PickedText)
        return state.Picked;
    return typed;
}

bool HasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// The file is the one: copied whole into the caller's buffer, or refused, never cut.
void Choose(HWND hwnd, FileOpenState& state, const std::string& path)
{
    // Room for the terminator is needed: with ResultSize 260, a 259-character path fits and a
    // 260-character one is refused.
    if (path.size() + 1 > state.ResultSize) {
        Tell(hwnd, state, "The name is too long (at most " + std::to_string(state.ResultSize - 1)
                              + " characters): " + path);
        return;
    }
    std::memcpy(state.Result, path.c_str(), path.size() + 1);
    WinDismissDlg(hwnd, DID_OK);
}

void AcceptName(HWND hwnd, FileOpenState& state, const std::string& name)
{
    std::string path = ResolveName(state.Directory, name);
    // A directory is entered, a missing name gets the wildcard message when it holds '*' or '?',
    // and only a regular file goes on.
    switch (KindOf(path)) {
    case NameKind::Directory:
        ChangeTo(hwnd, state, path);
        return;
    case NameKind::Missing:
        Tell(hwnd, state, HasWildcard(name) ? "Wildcards are not allowed in the file name: " + name
                                            : "File not found: " + path);
        return;
    case NameKind::Other:
        Tell(hwnd, state, path + " is not a file");
        return;
    case NameKind::File:
        break;
    }
    // The filter also binds typed names, checked on the base name: with "*.zip", an existing
    // "/tmp/a.txt" is refused.
    if (!MatchesFilter(BaseName(path), state.Filter)) {
        Tell(hwnd, state, path + " does not match " + state.Filter);
        return;
    }
    Choose(hwnd, state, path);
}

void ChooseSelectedFile(HWND hwnd, FileOpenState& state)
{
    // Reached only through OnOk, after HasSelection has confirmed the line lies within Files.
    LONG line = SelectedLine(hwnd, IDC_FILEOPEN_FILES);
    AcceptName(hwnd, state, state.Listing.Files[static_cast<std::size_t>(line)]);
}

bool HasSelection(HWND hwnd, USHORT id, std::size_t lines)
{
    LONG line = SelectedLine(hwnd, id);
    return line >= 0 && static_cast<std::size_t>(line) < lines;
}

bool TypedNameFits(HWND hwnd, const FileOpenState& state)
{
    SHORT length = WinQueryWindowTextLength(WinWindowFromID(hwnd, IDC_FILEOPEN_NAME));
    // Strictly less than ResultSize leaves room for the terminator; a negative length fails.
    return length >= 0 && static_cast<std::size_t>(length) < state.ResultSize;
}

// A typed name wins; without one, the file selected in the list, else the directory.
void OnOk(HWND hwnd, FileOpenState& state)
{
    // Checked before TypedName, whose buffer of ResultSize + 1 bytes would return a longer name
    // cut short.
    if (!TypedNameFits(hwnd, state)) {
        Tell(hwnd, state, "The name is too long (at most " + std::to_string(state.ResultSize - 1)
                              + " characters)");
        return;
    }
    std::string name = TypedName(hwnd, state);
    if (!name.empty())
        AcceptName(hwnd, state, name);
    else if (HasSelection(hwnd, IDC_FILEOPEN_FILES, state.Listing.Files.size()))
        ChooseSelectedFile(hwnd, state);
    else if (HasSelection(hwnd, IDC_FILEOPEN_DIRS, state.Listing.Directories.size()))
        EnterSelectedDirectory(hwnd, state);
    else
        Tell(hwnd, state, "Type the name of a file or choose one from the list.");
}

// Selecting a directory takes back a name that only the file list put into the field, so
// that OK then moves into the directory.
void ForgetPickedName(HWND hwnd, FileOpenState& state)
{
    // Only a name still exactly as the file list put it is cleared; a typed one stays.
    if (!state.PickedText.empty() && TypedName(hwnd, state) == state.Picked) {
        WinSetDlgItemText(hwnd, IDC_FILEOPEN_NAME, "");
        state.Picked.clear();
        state.PickedText.clear();
    }
}

void OnControl(HWND hwnd, FileOpenState& state, USHORT id, USHORT code)
{
    // LN_SELECT in the file list fills the name field and LN_ENTER there acts as OK; in the
    // directory list LN_ENTER enters the selected directory.
    if (id == IDC_FILEOPEN_FILES && code == LN_SELECT)
        PickSelectedFile(hwnd, state);
    else if (id == IDC_FILEOPEN_FILES && code == LN_ENTER)
        OnOk(hwnd, state);
    else if (id == IDC_FILEOPEN_DIRS && code == LN_SELECT)
        ForgetPickedName(hwnd, state);
    else if (id == IDC_FILEOPEN_DIRS && code == LN_ENTER)
        EnterSelectedDirectory(hwnd, state);
}

// Over the owner when there is one, else over the screen.
void CentreOverOwner(HWND hwnd)
{
    RECTL box = {};
    WinQueryWindowRect(hwnd, &box);
    HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    RECTL area = {0, 0, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
                  WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN)};
    POINTL corner = {0, 0};
    // With no owner, or the desktop as owner, area stays the screen and corner stays at 0,0.
    if (owner != NULLHANDLE && owner != HWND_DESKTOP && WinQueryWindowRect(owner, &area))
        WinMapWindowPoints(owner, HWND_DESKTOP, &corner, 1);
    // Half the leftover space is added, e.g. a 640-wide area and a 250-wide box give x = corner.x
    // + 195.
    LONG x = corner.x + (area.xRight - area.xLeft - (box.xRight - box.xLeft)) / 2;
    LONG y = corner.y + (area.yTop - area.yBottom - (box.yTop - box.yBottom)) / 2;
    // Negative positions are clamped to 0 so the dialog does not start off the left or bottom of
    // the screen; the size is unchanged.
    WinSetWindowPos(hwnd, HWND_TOP, x < 0 ? 0 : x, y < 0 ? 0 : y, 0, 0, SWP_MOVE);
}

void OnInit(HWND hwnd, FileOpenState& state)
{
    // Registered first, so messages sent while the dialog is filled already find its state.
    OpenDialogs.push_back({hwnd, &state});
    WinSetWindowText(hwnd, state.Title.c_str());
    WinSetDlgItemText(hwnd, IDC_FILEOPEN_FILTER, ("Files (" + state.Filter + "):").c_str());
    // The limit leaves one byte of Result for the terminator that Choose copies.
    WinSendDlgItemMsg(hwnd, IDC_FILEOPEN_NAME, EM_SETTEXTLIMIT,
                      MPFROMSHORT(static_cast<USHORT>(state.ResultSize - 1)), MPVOID);
    CentreOverOwner(hwnd);
    // An unreadable start directory is reported, and "/" is shown instead.
    if (!ChangeTo(hwnd, state, state.Directory))
        ChangeTo(hwnd, state, "/");
}

}  // namespace

// Removes every entry that holds this state, whatever its window.
void ForgetState(const FileOpenState* state)
{
    for (auto it = OpenDialogs.begin(); it != OpenDialogs.end();)
        it = it->State == state ? OpenDialogs.erase(it) : it + 1;
}

MRESULT FILEOPENDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_INITDLG) {
        // The state arrives as the creation data in mp2; WinDefDlgProc still handles the message
        // afterwards.
        OnInit(hwnd, *static_cast<FileOpenState*>(PVOIDFROMMP(mp2)));
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
    FileOpenState* state = StateOf(hwnd);
    if (state == nullptr)
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_CONTROL:
        OnControl(hwnd, *state, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        return MRFROMSHORT(0);
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK:
            OnOk(hwnd, *state);
            return MRFROMSHORT(0);
        case DID_CANCEL:
            WinDismissDlg(hwnd, DID_CANCEL);
            return MRFROMSHORT(0);
        case IDC_FILEOPEN_HELP:
            if (state->Help != nullptr)
                state->Help(hwnd);
            return MRFROMSHORT(0);
        }
        // Other command ids fall through to WinDefDlgProc.
        break;
    case WM_CLOSE:
        // Closing through the system menu counts as Cancel.
        WinDismissDlg(hwnd, DID_CANCEL);
        return MRFROMSHORT(0);
    case WM_DESTROY:
        // Forgotten before WinDefDlgProc runs, so later messages for this window find no state.
        Forget(hwnd);
        break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
