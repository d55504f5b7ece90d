// The demonstration program: the frame with its menu, or with --dialog the dialog of every control kind.
#include "demo.h"

#include <cstring>

int main(int argc, char** argv)
{
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    HWND client = 0;
    HWND frame = DemoCreateFrame(&client);
    WinSetWindowPos(frame, HWND_TOP, 60, 200, 640, 420, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    if (argc > 1 && std::strcmp(argv[1], "--dialog") == 0) {
        WinDlgBox(HWND_DESKTOP, client, DEMODLGPROC, 0, IDD_DEMO, nullptr);
    } else {
        QMSG q;
        while (WinGetMsg(hab, &q, 0, 0, 0)) WinDispatchMsg(hab, &q);
    }
    WinDestroyWindow(frame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
