#include "standard_streams.h"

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
