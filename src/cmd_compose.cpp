// Helpers for composing archiver command lines: quoted names and the refusal of a long line.
#include "cmd.h"

#include "diag.h"
#include "globals.h"
#include "pmwin.h"

#include <cstring>
#include <string>

namespace {
const char CommandTooLong[] =
    "The command would be longer than 269 characters, so it was not run.";
}

BOOL AppendCommandName(char* line, int size, const char* name)
{
    if (std::strpbrk(name, " \t\"") == nullptr)
        return AppendText(line, size, name);
    std::string quoted = "\"";
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c == '"')
            quoted += '"';
        quoted += *c;
    }
    quoted += '"';
    return AppendText(line, size, quoted.c_str());
}

void ReportCommandTooLong(HWND owner)
{
    ShowMessage(CommandTooLong, owner, MB_OK | MB_ICONEXCLAMATION);
}
