// The program module's resource table: every menu, accelerator table, icon, dialog template and help table.
#include "dlgres.h"
#include "ids.h"
#include "pmres.h"
#include "resources.h"

#include <vector>

namespace {

constexpr HMODULE ProgramModule = 0;

// Each resource that the program loads by id, except the help subtables and the dialogs that
// come in tables of their own.
const PMRESOURCE FixedResources[] = {
    {RT_MENU, ID_MAIN_RESOURCES, &MainMenu},
    {RT_ACCELTABLE, ID_MAIN_RESOURCES, &MainAccelTable},
    {RT_POINTER, ID_MAIN_RESOURCES, &ProgramIcon},
    {RT_HELPTABLE, ID_HELP_TABLE, &HelpTable},
    {RT_DIALOG, IDD_ERROR, &ErrorDialogTemplate},
};

}  // namespace

BOOL RegisterProgramResources()
{
    // The platform keeps a pointer to the table, so it lives as long as the process.
    static std::vector<PMRESOURCE> table;
    table.assign(std::begin(FixedResources), std::end(FixedResources));
    table.insert(table.end(), SettingsDialogResources,
                 SettingsDialogResources + SettingsDialogResourceCount);
    for (USHORT i = 0; i < HelpSubtableCount; ++i)
        table.push_back(PMRESOURCE{RT_HELPSUBTABLE, HelpSubtables[i].Id, &HelpSubtables[i].Table});
    return PmRegisterResources(ProgramModule, table.data(), static_cast<USHORT>(table.size()));
}
