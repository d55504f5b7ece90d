// Dialog helpers and the dialogs the engine opens: centring, the Error dialog, the file-open
// dialog's help, and the start-up dialogs that the first run shows.
#pragma once

#include "pmtypes.h"

void CenterDialog(HWND dialog);
// The point, in client coordinates, that centres a dialog of the given size over the client.
POINTL CenteredPoint(const RECTL& client, LONG dialogWidth, LONG dialogHeight);
// Keeps a dialog's left, bottom and top edges on the screen (the right edge is not clamped).
void KeepOnScreen(POINTL& point, LONG dialogHeight, LONG screenHeight);
void ShowErrorDialog(const char* text);
MRESULT ERRORDLGPROC(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
void FileDialogHelp(HWND window);

// The first run's dialogs (introduction: 1 OK, 0 Cancel; installation).
USHORT ShowIntroDialog();
void ShowInstallDialog();
