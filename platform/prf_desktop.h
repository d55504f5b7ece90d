// Internal: the desktop's side of installation: the entry's id and the default application for ZIP files.
#pragma once

#include <string>

// The desktop file id that PrfAddProgram writes in the user's applications directory.
constexpr const char* prfDesktopFileId = "veska.desktop";

// The id of the entry an installation of VESKA ships (the package's or cmake --install's
// <prefix>/share/applications/<id>); the build names it.
constexpr const char* prfShippedDesktopFileId = VESKA_DESKTOP_ID;

// True when the entry the installation ships is the one the desktop sees under its id (the first
// in $XDG_DATA_HOME, then $XDG_DATA_DIRS; not hidden) and its Exec starts the program
// `executable`: the same file once links are resolved, a bare name looked up in PATH.
bool PrfShippedEntryStarts(const std::string& executable);

// The entry the desktop should use for `executable`: the shipped one when it starts that
// program, else the user's own veska.desktop.
std::string PrfDesktopFileIdFor(const std::string& executable);

// Makes PrfDesktopFileIdFor(executable) the default application for application/zip in
// $XDG_CONFIG_HOME/mimeapps.list, keeping every other line of that file as it was.
bool PrfSetDefaultZipApplication(const std::string& executable, std::string& why);
