#include "cli/standard_streams.h"

#include <cerrno>

#include <unistd.h>

bool is_terminal(std::FILE *stream)
{
    return ::isatty(::fileno(stream)) == 1;
}

void set_binary(std::FILE *)
{
    // Streams on POSIX systems never translate.
}

QByteArray stream_bytes(const QString &text)
{
    return text.toLocal8Bit();
}

long long write_through(std::FILE *stream, const char *data, long long length)
{
    if (std::fflush(stream) != 0)
        return 0;
    long long done = 0;
    while (done < length) {
        const ssize_t written = ::write(::fileno(stream), data + done, size_t(length - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        done += written;
    }
    return done;
}
