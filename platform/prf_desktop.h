// Internal: the desktop's side of installation: the default application for ZIP files.
#pragma once

#include <string>

// The desktop file id that PrfAddProgram writes and the association names.
constexpr const char* prfDesktopFileId = "veska.desktop";

// Makes veska.desktop the default application for application/zip in
// $XDG_CONFIG_HOME/mimeapps.list, keeping every other line of that file as it was.
bool PrfSetDefaultZipApplication(std::string& why);
