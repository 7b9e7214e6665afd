#include "cli/standard_streams.h"

#include <windows.h>

#include <algorithm>

#include <fcntl.h>
#include <io.h>

bool is_terminal(std::FILE *stream)
{
    // _isatty is true for any character device, NUL included: only a console
    // counts. The progress line's erase sequence needs the console's escape
    // handling (Windows 10 and later), asked for here.
    const int fd = _fileno(stream);
    if (fd < 0 || !_isatty(fd))
        return false;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return false;
    if (!(mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING))
        SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    return true;
}

void set_binary(std::FILE *stream)
{
    std::fflush(stream);
    _setmode(_fileno(stream), _O_BINARY);
}

QByteArray stream_bytes(const QString &text)
{
    // Once: a console shows what is written as UTF-8.
    static const BOOL switched = SetConsoleOutputCP(CP_UTF8);
    Q_UNUSED(switched);
    return text.toUtf8();
}

long long write_through(std::FILE *stream, const char *data, long long length)
{
    if (std::fflush(stream) != 0)
        return 0;
    long long done = 0;
    while (done < length) {
        const unsigned int piece = unsigned(std::min<long long>(length - done, 1 << 20));
        const int written = _write(_fileno(stream), data + done, piece);
        if (written <= 0)
            break;
        done += written;
    }
    return done;
}
