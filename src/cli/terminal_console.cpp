#include "cli/terminal_console.h"

#include <QElapsedTimer>

#include "cli/standard_streams.h"

namespace {

long long monotonic_ms()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

}  // namespace

TerminalConsole::TerminalConsole(bool quiet)
    : quiet_(quiet),
      progress_(
          !quiet && is_terminal(stderr),
          [this](const std::string &text) { write(stderr, QByteArray::fromStdString(text)); }, monotonic_ms)
{
}

TerminalConsole::~TerminalConsole()
{
    progress_.finish();
}

void TerminalConsole::write(std::FILE *stream, const QByteArray &text)
{
    if (std::fwrite(text.constData(), 1, size_t(text.size()), stream) != size_t(text.size())
        || std::fflush(stream) != 0)
        failed_ = true;
}

void TerminalConsole::result(const QString &line)
{
    const std::lock_guard<std::mutex> lock(lines_);
    if (results_ == stderr)
        progress_.printLine(stream_bytes(line).toStdString());
    else
        write(results_, stream_bytes(line + QLatin1Char('\n')));
}

void TerminalConsole::note(const QString &line)
{
    if (quiet_)
        return;
    const std::lock_guard<std::mutex> lock(lines_);
    progress_.printLine(stream_bytes(line).toStdString());
}

void TerminalConsole::problem(const QString &line)
{
    const std::lock_guard<std::mutex> lock(lines_);
    progress_.printLine(stream_bytes(line).toStdString());
}

void TerminalConsole::firmwareLine(const QString &line)
{
    if (quiet_)
        return;
    const std::lock_guard<std::mutex> lock(lines_);
    progress_.printLine(stream_bytes(line).toStdString());
}

void TerminalConsole::giveStandardOutputToImage()
{
    const std::lock_guard<std::mutex> lock(lines_);
    results_ = stderr;
    set_binary(stdout);
}

long long TerminalConsole::imageBytes(const QByteArray &bytes)
{
    const long long taken = write_through(stdout, bytes.constData(), bytes.size());
    if (taken < bytes.size())
        failed_ = true;
    return taken;
}

bool TerminalConsole::flushed()
{
    const std::lock_guard<std::mutex> lock(lines_);
    progress_.finish();
    if (std::fflush(stdout) != 0 || std::ferror(stdout) || std::fflush(stderr) != 0 || std::ferror(stderr))
        failed_ = true;
    return !failed_;
}
