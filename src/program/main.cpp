// The entry of the veska program: the process-start hook first, then the start-up, the loop and the end.
#include "pmdos.h"
#include "win.h"

int main(int argc, char** argv)
{
    DosInitProcess(argc, argv);
    return VeskaMain(argc, argv);
}
