#pragma once
// The rules both front ends apply to the user's files, inputs and outputs
// alike, so that the command line and the window refuse the same things.

#include <QFileInfo>
#include <QString>

#include "device/channel.h"
#include "platform/platform.h"
#include "text/user_file_name.h"

enum class FileRole { Input, Output };

// What is at the name, links followed. Only a regular file is read, and an
// output goes only where nothing is yet or a regular file is: a FIFO would
// block the transfer (and the stop request with it), and a device or a
// directory can neither give an image nor take one.
inline platform::PathKind user_file_kind(const QString &path)
{
    return platform::path_kind(user_file_name(path).constData());
}

// True when the file lies on the volume of the device the session holds: an
// input there is the device's own data (DUMP.ROM shows the cartridge, which a
// flash erases before reading it), an output there goes to the reader. An
// output counts by its directory, since it replaces whatever link its name is.
inline bool user_file_on_device(const DeviceSession &session, const QString &path, FileRole role)
{
    const QString where = role == FileRole::Input ? path : QFileInfo(path).absolutePath();
    return is_on_device(session, user_file_name(where).toStdString());
}
