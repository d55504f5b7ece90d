// The resource rows of the program's dialogs that dlgres.h declares.
#include "dlgres.h"
#include "ids.h"

// Each row pairs an id from ids.h with a template that dlgres.h declares. Apart from the error
// dialog's fixed row, a template without a row here is not registered by RegisterProgramResources.
const PMRESOURCE SettingsDialogResources[] = {
    {RT_DIALOG, IDD_EXTRACT, &ExtractDialogTemplate},
    {RT_DIALOG, IDD_DROP, &DropDialogTemplate},
    {RT_DIALOG, IDD_ADD, &AddDialogTemplate},
    {RT_DIALOG, IDD_DELETE, &DeleteDialogTemplate},
    {RT_DIALOG, IDD_ABOUT, &AboutDialogTemplate},
    {RT_DIALOG, IDD_VIEW_SELECTION, &ViewSelectionTemplate},
    {RT_DIALOG, IDD_NEW, &NewDialogTemplate},
    {RT_DIALOG, IDD_DEFAULTS, &DefaultsDialogTemplate},
    {RT_DIALOG, IDD_INSTALL, &InstallDialogTemplate},
    {RT_DIALOG, IDD_VIEW_WINDOW, &ViewWindowTemplate},
    {RT_DIALOG, IDD_INTRO, &IntroDialogTemplate},
    {RT_DIALOG, IDD_PROGRESS, &ProgressWindowTemplate},
    {RT_DIALOG, IDD_CONFIG, &ConfigDialogTemplate},
    {RT_DIALOG, IDD_LOCATIONS, &LocationsDialogTemplate},
};

// Other files see the array without a bound, so sizeof cannot measure it there. This count, 14
// rows, carries its length instead.
const USHORT SettingsDialogResourceCount =
    sizeof SettingsDialogResources / sizeof SettingsDialogResources[0];
