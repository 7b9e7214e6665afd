#pragma once
// What the CLI needs to know about its standard streams that C++ does not
// say. One file per system implements it.

#include <QByteArray>
#include <QString>

#include <cstdio>

// True when the stream is a terminal.
bool is_terminal(std::FILE *stream);

// Bytes written to the stream go out unchanged (no line-end translation).
void set_binary(std::FILE *stream);

// Writes length bytes of data to the stream's file past its buffer (the
// buffer flushed first); the bytes the file took, all of them unless it
// failed, so that a reader that stopped early (a closed pipe) is told exactly.
long long write_through(std::FILE *stream, const char *data, long long length);

// Text as the bytes written to the standard streams: UTF-8 on Windows, where
// the console is switched to UTF-8 (a name in any script shows as it is), and
// the system's encoding elsewhere.
QByteArray stream_bytes(const QString &text);
