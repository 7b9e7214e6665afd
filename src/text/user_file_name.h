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
