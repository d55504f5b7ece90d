// Loading the settings at start-up, with the first run's introduction and installation.
#include "options.h"

#include "dlg.h"

USHORT LoadOptions()
{
    if (LoadStoredOptions())
        return 1;
    if (!ShowIntroDialog())
        return 0;
    SaveOptions();
    ShowInstallDialog();
    return 1;
}
