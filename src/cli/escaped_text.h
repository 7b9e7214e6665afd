#pragma once
// Text from outside (file names, volume labels) in the CLI's lines, escaped as
// the FW line is: control and non-ASCII bytes as \xNN, the backslash as \\, so
// that one line stays one line and nothing reaches a terminal raw.

#include <QByteArray>
#include <QString>

QString escaped_bytes(const QByteArray &bytes);

// The name as the system has it, byte for byte, escaped.
QString shown_file_name(const QString &path);
