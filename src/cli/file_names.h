#pragma once
// File names reach the system byte for byte: a name given on the command
// line that is not valid in the locale's encoding still names the same file
// in every QFile::encodeName, QFileInfo and QFile use. One file per system
// (and, on POSIX systems, per Qt) implements it.

#include <QByteArray>
#include <QFile>

// Call once, before the first file name is read or used. Returns the index in
// argv of the first argument whose bytes still do not come back from Qt
// unchanged, 0 when every one does.
int keep_file_name_bytes(int argc, char *argv[]);

// What keep_file_name_bytes returns, once Qt has its conversions.
inline int first_argument_qt_changes(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray given(argv[i]);
        if (QFile::encodeName(QFile::decodeName(given)) != given)
            return i;
    }
    return 0;
}
