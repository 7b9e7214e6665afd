#include "sigint_watch.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace {

int pipe_fds[2] = {-1, -1};

void on_sigint(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(pipe_fds[1], &byte, 1);
}

} // namespace

SigintWatch::SigintWatch(QObject *parent) : QObject(parent)
{
    if (pipe_fds[0] < 0) {
        if (::pipe(pipe_fds) != 0)
            return;
        for (int fd : pipe_fds) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    notifier_ = new QSocketNotifier(pipe_fds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SigintWatch::onReadable);

    struct sigaction action {};
    action.sa_handler = on_sigint;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    installed_ = ::sigaction(SIGINT, &action, &previous_) == 0;
}

SigintWatch::~SigintWatch()
{
    if (installed_)
        ::sigaction(SIGINT, &previous_, nullptr);
}

bool SigintWatch::takePending()
{
    char bytes[16];
    bool any = false;
    while (::read(pipe_fds[0], bytes, sizeof bytes) > 0)
        any = true;
    return any;
}

void SigintWatch::onReadable()
{
    if (takePending())
        emit interrupted();
}
