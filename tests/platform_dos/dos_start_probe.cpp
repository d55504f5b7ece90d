// Runs the process start hook and prints what it left: COMSPEC, PATH and the command line; "exit" tries DosExit.
#include "pmdos.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Its destructor and OnExit both print, so the probe's output shows whether static destructors and
// atexit handlers ran once DosExit ended the process.
struct SaysGoodbye {
    ~SaysGoodbye() { std::printf("destructor ran\n"); }
} goodbye;

void OnExit() { std::printf("atexit ran\n"); }

// Keeps a second thread busy for ever, so that DosExit is called while another thread is still
// running.
void Spin(PVOID)
{
    volatile unsigned long turns = 0;
    for (;;)
        turns = turns + 1;
}

}  // namespace

int main(int argc, char** argv)
{
    DosInitProcess(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "exit") == 0) {
        std::atexit(OnExit);
        DosCreateThread(Spin, nullptr, nullptr);
        std::printf("exiting\n");
        // Flushed by hand so that "exiting" reaches the output before DosExit.
        std::fflush(stdout);
        DosExit(EXIT_PROCESS, 3);
    }
    const char* comspec = std::getenv("COMSPEC");
    const char* path = std::getenv("PATH");
    std::printf("COMSPEC=%s\nPATH=%s\n", comspec ? comspec : "(unset)", path ? path : "(unset)");
    USHORT sel = 0, off = 0;
    if (DosGetEnv(&sel, &off) == NO_ERROR) {
        const char* program = static_cast<const char*>(MAKEP(sel, off));
        // The block holds the program name, then, after its terminating zero, the argument string.
        std::printf("PROGRAM=%s\nARGS=%s\n", program, program + std::strlen(program) + 1);
    }
    return 0;
}
