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

// Text as the bytes written to the standard streams: UTF-8 on Windows, where
// the console is switched to UTF-8 (a name in any script shows as it is), and
// the system's encoding elsewhere.
QByteArray stream_bytes(const QString &text);
