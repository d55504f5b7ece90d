// The help table (resource 6019) and its subtables: window id -> subtable -> control or item id -> panel.
#include "ids.h"
#include "pmres.h"
#include "pmwin.h"
#include "resources.h"

namespace {

// This value is the third word of each help-table row, between the subtable id and the extended
// help panel.
constexpr USHORT SubtableResource = 0xFFFF;   // the subtable is named by resource id
// This is the first word of every subtable: each row after it is two words, a control or item id
// and then its panel.
constexpr USHORT WordsPerRow = 2;
// This value closes the help table and every subtable, so no row may start with id 0.
constexpr USHORT EndOfTable = 0;

// Window id, subtable, resource marker, extended help panel.
#define HELP_ROW(window, subtable, extended) window, subtable, SubtableResource, extended

// Each row is four words: IDD_DELETE's row expands to 600, 6002, 0xFFFF, 600. Seventeen rows and
// the closing 0 make 69 words, which Table passes as the length.
constexpr USHORT HelpTableWords[] = {
    HELP_ROW(ID_MAIN_RESOURCES, ID_HELPSUB_MAIN, 1),
    HELP_ROW(IDD_FILEOPEN, ID_HELPSUB_FILEDLG, 100),
    HELP_ROW(IDD_VIEW_WINDOW, ID_HELPSUB_VIEW_WINDOW, 1200),
    HELP_ROW(IDD_VIEW_SELECTION, ID_HELPSUB_VIEW_SELECTION, 1200),
    HELP_ROW(IDD_DELETE, ID_HELPSUB_DELETE, 600),
    HELP_ROW(IDD_EXTRACT, ID_HELPSUB_EXTRACT, 200),
    HELP_ROW(IDD_ADD, ID_HELPSUB_ADD, 500),
    HELP_ROW(IDD_DROP, ID_HELPSUB_DROP, 300),
    HELP_ROW(IDD_ABOUT, ID_HELPSUB_ABOUT, 700),
    HELP_ROW(IDD_ERROR, ID_HELPSUB_ERROR, 400),
    HELP_ROW(IDD_NEW, ID_HELPSUB_NEW_FILE, 900),
    HELP_ROW(IDD_INSTALL, ID_HELPSUB_INSTALL, 1100),
    HELP_ROW(IDD_INTRO, ID_HELPSUB_INTRODUCTION, 1300),
    HELP_ROW(IDD_DEFAULTS, ID_HELPSUB_DEFAULTS, 1000),
    HELP_ROW(IDD_CONFIG, ID_HELPSUB_CONFIGURATION, 2000),
    HELP_ROW(IDD_LOCATIONS, ID_HELPSUB_LOCATIONS, 2100),
    HELP_ROW(IDD_PROGRESS, ID_HELPSUB_PROGRESS, PANEL_PROGRESS),
    EndOfTable,
};

#undef HELP_ROW

// The main window's menu items and push buttons. Ids without a row (the list box, View,
// Open Zip) fall back to the window's extended help.
constexpr USHORT MainSubtable[] = {
    WordsPerRow,
    IDM_FILE_MENU, 4, IDM_NEW_ZIP, 4, IDM_CLOSE_ZIP, 4,
    IDM_DELETE, 8,
    IDM_ABOUT, 1, IDM_ACTIONS_MENU, 1,
    IDM_ADD, 7,
    IDM_EXTRACT, 9,
    IDM_OPTIONS_MENU, 10, IDM_SORT_DATE, 10, IDM_SORT_EXTENSION, 10, IDM_SORT_SIZE, 10,
    IDM_SORT_NAME, 10, IDM_SORT_ORIGINAL, 10, IDM_DEFAULTS, 10, IDM_VIEW_LAST_OUTPUT, 10,
    IDM_INSTALL, 10, IDM_CONFIGURATION, 10, IDM_PROGRAM_LOCATIONS, 10,
    IDM_HELP_MENU, 23,
    IDM_HELP_FOR_HELP, 24,
    IDM_HELP_FOR_VESKA, 1,
    IDM_KEYS_HELP, 26,
    IDM_HELP_INDEX, 27,
    IDM_SELECT_ALL, 1, IDM_DESELECT_ALL, 1,
    EndOfTable,
};

// The dialogs' subtables: control id, panel. The controls of dialogs that are not built yet
// stand as numbers until their ids are named.
constexpr USHORT FileDialogSubtable[] = {
    WordsPerRow, IDC_FILEOPEN_NAME, 4, IDC_FILEOPEN_DIRECTORY, 4, IDC_FILEOPEN_FILES, 4,
    IDC_FILEOPEN_DIRS, 4, IDC_FILEOPEN_HELP, 4, IDC_FILEOPEN_FILTER, 4, IDD_FILEOPEN, 4,
    DID_OK, 4, DID_CANCEL, 4, EndOfTable,
};
// Every id here, including the window's own IDD_VIEW_WINDOW, leads to panel 34, the same panel the
// View selection subtable uses.
constexpr USHORT ViewWindowSubtable[] = {
    WordsPerRow, IDD_VIEW_WINDOW, 34, IDC_VIEW_TEXT, 34, IDC_VIEW_HELP, 34, IDC_VIEW_NEXT, 34,
    DID_OK, 34, EndOfTable,
};
constexpr USHORT ViewSelectionSubtable[] = {
    WordsPerRow, DID_OK, 34, DID_CANCEL, 34, IDC_VIEW_SELECTED, 34, IDC_VIEW_FILE, 34,
    IDC_VIEW_NAME, 34, IDC_VIEW_SELECTION_HELP, 34, EndOfTable,
};
// Six rows give 1 + 12 + 1 = 14 words. The buttons appear as DID_OK_BUTTON and DID_CANCEL_BUTTON,
// the ids the Delete template gives them.
constexpr USHORT DeleteSubtable[] = {
    WordsPerRow, DID_OK_BUTTON, 8, DID_CANCEL_BUTTON, 8, IDC_DELETE_SPEC, 8, IDC_DELETE_FILES, 8,
    IDC_DELETE_HELP, 8, IDC_DELETE_SELECTED, 8, EndOfTable,
};
constexpr USHORT ExtractSubtable[] = {
    WordsPerRow, IDC_EXTRACT_TO, 9, IDC_EXTRACT_NEWER, 9, IDC_EXTRACT_SELECTED, 9,
    IDC_EXTRACT_ALL, 9, IDC_EXTRACT_HELP, 9, IDD_EXTRACT, 9, IDC_EXTRACT_PATHNAMES, 9,
    IDC_EXTRACT_FILES, 9, IDC_EXTRACT_SPEC, 9, DID_OK_BUTTON, 9, DID_CANCEL_BUTTON, 9, EndOfTable,
};
// Each of the Add template's 13 controls with an id has a row, all leading to panel 7. The three
// static items carry DLGITEM_NOID.
constexpr USHORT AddSubtable[] = {
    WordsPerRow, DID_OK_BUTTON, 7, DID_CANCEL_BUTTON, 7, IDC_ADD_ADD, 7, IDC_ADD_NAME, 7,
    IDC_ADD_FRESHEN, 7, IDC_ADD_HELP, 7, IDC_ADD_DELETE_ORIGINAL, 7, IDC_ADD_RECURSE, 7,
    IDC_ADD_SIZE, 7, IDC_ADD_SPEED, 7, IDC_ADD_RECURSED_PATHS, 7, IDC_ADD_SPECIFIED_PATHS, 7,
    IDC_ADD_UPDATE, 7, EndOfTable,
};
// This is Add's thirteen rows plus IDC_DROP_OPEN and IDC_DROP_NEW, all leading to panel 7, because
// the Drop dialog reuses Add's control ids.
constexpr USHORT DropSubtable[] = {
    WordsPerRow, DID_OK_BUTTON, 7, DID_CANCEL_BUTTON, 7, IDC_ADD_ADD, 7, IDC_ADD_NAME, 7,
    IDC_ADD_FRESHEN, 7, IDC_ADD_HELP, 7, IDC_ADD_DELETE_ORIGINAL, 7, IDC_DROP_OPEN, 7,
    IDC_ADD_RECURSE, 7, IDC_DROP_NEW, 7, IDC_ADD_SIZE, 7, IDC_ADD_SPEED, 7,
    IDC_ADD_RECURSED_PATHS, 7, IDC_ADD_SPECIFIED_PATHS, 7, IDC_ADD_UPDATE, 7, EndOfTable,
};
constexpr USHORT AboutSubtable[] = {WordsPerRow, DID_OK, 1, IDC_ABOUT_HELP, 1, EndOfTable};
// Every row, including the read-only text, leads to panel 400, which is also this dialog's id and
// its extended panel in the main table.
constexpr USHORT ErrorSubtable[] = {
    WordsPerRow, DID_OK, 400, IDC_ERROR_TEXT, 400, IDC_ERROR_VIEW_OUTPUT, 400, EndOfTable,
};
constexpr USHORT NewFileSubtable[] = {
    WordsPerRow, DID_OK, 4, DID_CANCEL, 4, IDC_NEW_HELP, 4, EndOfTable,
};
constexpr USHORT InstallSubtable[] = {
    WordsPerRow, DID_OK, 35, DID_CANCEL, 35, IDC_INSTALL_TEXT, 35, EndOfTable,
};
constexpr USHORT IntroductionSubtable[] = {
    WordsPerRow, DID_OK, PANEL_INTRODUCTION, DID_CANCEL, PANEL_INTRODUCTION, IDC_INTRO_TEXT,
    PANEL_INTRODUCTION, EndOfTable,
};
constexpr USHORT DefaultsSubtable[] = {
    WordsPerRow, DID_OK, 10, DID_CANCEL, 10, IDC_DEFAULTS_SAVE, 10, IDC_DEFAULTS_RESTORE, 10,
    IDC_DEFAULTS_HELP, 10, EndOfTable,
};
constexpr USHORT ConfigurationSubtable[] = {
    WordsPerRow, IDC_CONFIG_CURRENT, 10, IDC_CONFIG_SPECIFIED, 10, IDC_CONFIG_EXTRACT_TO, 10,
    IDC_CONFIG_AUTO_OPEN, 10, IDC_CONFIG_LOWERCASE, 10, IDC_CONFIG_LOG, 10,
    IDC_CONFIG_CHANGE_DIR, 10, IDC_CONFIG_HELP, 10, DID_OK, 10, DID_CANCEL, 10, EndOfTable,
};
constexpr USHORT LocationsSubtable[] = {
    WordsPerRow, IDC_LOCATIONS_PKZIP, 46, IDC_LOCATIONS_PKUNZIP, 46, IDC_LOCATIONS_HELP, 46,
    DID_OK, 46, DID_CANCEL, 46, EndOfTable,
};

// Both rows here and the progress row of the main table use PANEL_PROGRESS (1400), so changing
// that constant moves all three together.
constexpr USHORT ProgressSubtable[] = {
    WordsPerRow, IDC_PROGRESS_STOP, PANEL_PROGRESS, IDC_PROGRESS_HELP, PANEL_PROGRESS, EndOfTable,
};

// The array is taken by reference so that N is its full length, counting the leading WordsPerRow
// and the closing 0. AboutSubtable's six words give a length of 6; a pointer parameter would lose
// N.
template <std::size_t N>
constexpr HELPTABLEDEF Table(const USHORT (&words)[N])
{
    // The cast narrows size_t to the USHORT length; every table here is far below 65536 words.
    return HELPTABLEDEF{words, static_cast<USHORT>(N)};
}

}  // namespace

// RegisterProgramResources registers this table as RT_HELPTABLE under ID_HELP_TABLE (6019).
const HELPTABLEDEF HelpTable = Table(HelpTableWords);

// Each id must match the one its HELP_ROW names, because the main table reaches a subtable only by
// that resource id. RegisterProgramResources registers every entry as RT_HELPSUBTABLE under its
// id, pointing at its Table member.
const HelpSubtableResource HelpSubtables[] = {
    {ID_HELPSUB_MAIN, Table(MainSubtable)},
    {ID_HELPSUB_FILEDLG, Table(FileDialogSubtable)},
    {ID_HELPSUB_VIEW_WINDOW, Table(ViewWindowSubtable)},
    {ID_HELPSUB_VIEW_SELECTION, Table(ViewSelectionSubtable)},
    {ID_HELPSUB_DELETE, Table(DeleteSubtable)},
    {ID_HELPSUB_EXTRACT, Table(ExtractSubtable)},
    {ID_HELPSUB_ADD, Table(AddSubtable)},
    {ID_HELPSUB_DROP, Table(DropSubtable)},
    {ID_HELPSUB_ABOUT, Table(AboutSubtable)},
    {ID_HELPSUB_ERROR, Table(ErrorSubtable)},
    {ID_HELPSUB_NEW_FILE, Table(NewFileSubtable)},
    {ID_HELPSUB_INSTALL, Table(InstallSubtable)},
    {ID_HELPSUB_INTRODUCTION, Table(IntroductionSubtable)},
    {ID_HELPSUB_DEFAULTS, Table(DefaultsSubtable)},
    {ID_HELPSUB_CONFIGURATION, Table(ConfigurationSubtable)},
    {ID_HELPSUB_LOCATIONS, Table(LocationsSubtable)},
    {ID_HELPSUB_PROGRESS, Table(ProgressSubtable)},
};
// There are seventeen entries, one per row of the main table; the registration loop reads this
// count.
const USHORT HelpSubtableCount = sizeof HelpSubtables / sizeof HelpSubtables[0];
