#include "cli/interrupt.h"

#include <windows.h>

#include <atomic>

namespace {

std::atomic<int> g_requests{0};

// Windows ends the process once the handler returns from a close, log-off or
// shut-down event, and after about five seconds at the most: the command gets
// that long to stop at its next safe point, so that no file is left half
// written and the cartridge is back in read mode. Ending main ends this
// thread with the process.
constexpr DWORD kCloseGraceMs = 4500;
constexpr DWORD kPollMs = 50;

// Runs on a thread that the system starts for each event.
BOOL WINAPI note_request(DWORD event)
{
    ++g_requests;
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        return TRUE;
    for (DWORD waited = 0; waited < kCloseGraceMs; waited += kPollMs)
        Sleep(kPollMs);
    return FALSE;
}

}  // namespace

void watch_for_interrupts()
{
    SetConsoleCtrlHandler(note_request, TRUE);
}

void watch_for_closed_readers()
{
    // Windows has no signal for it: a write to a pipe whose reader is gone
    // simply fails, and the command's own checks see that.
}

bool interrupt_requested()
{
    return g_requests > 0;
}

bool interrupt_repeated()
{
    return g_requests > 1;
}

int end_as_interrupted()
{
    // The status a console program gets when Ctrl-C ends it unhandled, which
    // a calling script sees as an interruption.
    return int(STATUS_CONTROL_C_EXIT);
}
