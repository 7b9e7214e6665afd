#include "console.h"

#include <QElapsedTimer>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

void write_all(int fd, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

long long monotonic_ms()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

// Keeps the real standard output for results and points descriptor 1 elsewhere.
int divert_standard_output(bool quiet)
{
    std::fflush(stdout);
    const int kept = ::dup(STDOUT_FILENO);
    const int target = quiet ? ::open("/dev/null", O_WRONLY) : STDERR_FILENO;
    if (kept < 0 || target < 0)
        return STDOUT_FILENO;
    ::dup2(target, STDOUT_FILENO);
    if (target != STDERR_FILENO)
        ::close(target);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return kept;
}

} // namespace

Console::Console(bool quiet)
    : quiet_(quiet),
      resultFd_(divert_standard_output(quiet)),
      progress_(!quiet && ::isatty(STDERR_FILENO),
                [](const std::string &text) { write_all(STDERR_FILENO, text); }, monotonic_ms)
{
}

Console::~Console()
{
    progress_.finish();
    std::fflush(stdout);
    if (resultFd_ != STDOUT_FILENO)
        ::close(resultFd_);
}

void Console::result(const QString &line)
{
    write_all(resultFd_, (line + QLatin1Char('\n')).toLocal8Bit().toStdString());
}

void Console::note(const QString &line)
{
    if (!quiet_)
        progress_.printLine(line.toLocal8Bit().toStdString());
}

void Console::problem(const QString &line)
{
    progress_.printLine(line.toLocal8Bit().toStdString());
}
