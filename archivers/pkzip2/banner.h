// The first line of everything pkzip2 prints.
#pragma once

namespace pkzip {
void PrintBanner();
}
