// Inside veska.so: the file-open dialog's state, its procedure and its resources.
#pragma once

#include "fileopen_dir.h"
#include "fileopendlg.h"
#include "pmres.h"

#include <cstddef>
#include <string>

// One showing of the dialog, handed over as its creation data.
struct FileOpenState {
    std::string Title;
    std::string Filter;
    PFNFILEDLGHELP Help;
    char* Result;                // receives the chosen file's absolute path on OK only
    std::size_t ResultSize;
    std::string Directory;       // the directory shown, absolute
    DirectoryListing Listing;
    std::string Picked;          // the exact name of the file last selected in the list
    std::string PickedText;      // the text that selection put into the name field
};

MRESULT FILEOPENDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
// Drops what the procedure kept about a showing once its dialog is gone.
void ForgetState(const FileOpenState* state);

extern const DLGTEMPLATEDEF FileOpenTemplate;
extern const PMRESOURCE FileOpenResources[];
extern const USHORT FileOpenResourceCount;
