#include "console.h"

#include <QElapsedTimer>

#include "standard_streams.h"

namespace {

long long monotonic_ms()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

} // namespace

Console::Console(bool quiet)
    : quiet_(quiet),
      progress_(!quiet && is_terminal(stderr),
                [this](const std::string &text) { write(stderr, QByteArray::fromStdString(text)); }, monotonic_ms)
{
}

Console::~Console()
{
    progress_.finish();
}

void Console::write(std::FILE *stream, const QByteArray &text)
{
    if (std::fwrite(text.constData(), 1, size_t(text.size()), stream) != size_t(text.size())
        || std::fflush(stream) != 0)
        failed_ = true;
}

void Console::result(const QString &line)
{
    const std::lock_guard<std::mutex> lock(lines_);
    if (results_ == stderr)
        progress_.printLine(stream_bytes(line).toStdString());
    else
        write(results_, stream_bytes(line + QLatin1Char('\n')));
}

void Console::note(const QString &line)
{
    if (quiet_)
        return;
    const std::lock_guard<std::mutex> lock(lines_);
    progress_.printLine(stream_bytes(line).toStdString());
}

void Console::problem(const QString &line)
{
    const std::lock_guard<std::mutex> lock(lines_);
    progress_.printLine(stream_bytes(line).toStdString());
}

void Console::firmwareLine(const QString &line)
{
    if (quiet_)
        return;
    const std::lock_guard<std::mutex> lock(lines_);
    progress_.printLine(stream_bytes(line).toStdString());
}

void Console::giveStandardOutputToImage()
{
    const std::lock_guard<std::mutex> lock(lines_);
    results_ = stderr;
    set_binary(stdout);
}

long long Console::imageBytes(const QByteArray &bytes)
{
    const long long taken = write_through(stdout, bytes.constData(), bytes.size());
    if (taken < bytes.size())
        failed_ = true;
    return taken;
}

bool Console::flushed()
{
    const std::lock_guard<std::mutex> lock(lines_);
    progress_.finish();
    if (std::fflush(stdout) != 0 || std::ferror(stdout) || std::fflush(stderr) != 0 || std::ferror(stderr))
        failed_ = true;
    return !failed_;
}
