#pragma once
// A user's file name as the platform layer takes it, and back: UTF-8 on
// Windows, where it is opened by its wide-character name (the ANSI code page
// cannot hold every script), the file system's own bytes elsewhere.

#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray user_file_name(const QString &fileName)
{
#ifdef Q_OS_WIN
    return fileName.toUtf8();
#else
    return QFile::encodeName(fileName);
#endif
}

inline QString from_user_file_name(const QByteArray &name)
{
#ifdef Q_OS_WIN
    return QString::fromUtf8(name);
#else
    return QFile::decodeName(name);
#endif
}

// A file name for a line of text: control characters as \xNN, so that a name
// never breaks a line or moves the cursor; everything else as it is.
inline QString printable_file_name(const QString &name)
{
    QString text;
    for (const QChar c : name) {
        const ushort u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            text += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else
            text += c;
    }
    return text;
}

// How a job shows a file name in its lines (the command line escapes more).
using FileNameShown = QString (*)(const QString &name);
