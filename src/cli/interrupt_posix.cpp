#include "cli/interrupt.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t g_signal = 0;
volatile std::sig_atomic_t g_requests = 0;

void note_request(int signal)
{
    if (g_signal == 0)
        g_signal = signal;
    if (g_requests < 2)
        g_requests = g_requests + 1;
}

}  // namespace

void watch_for_interrupts()
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = note_request;
        // One request at a time, so that none is lost from the count.
        sigemptyset(&action.sa_mask);
        for (int other : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&action.sa_mask, other);
        // Interrupted reads and writes of the device files start over; the
        // request is looked at between exchanges, never inside one.
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

void watch_for_closed_readers()
{
    std::signal(SIGPIPE, SIG_IGN);
}

bool interrupt_requested()
{
    return g_signal != 0;
}

bool interrupt_repeated()
{
    return g_requests >= 2;
}

int end_as_interrupted()
{
    const int signal = g_signal;
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal);
    return 128 + signal;
}
