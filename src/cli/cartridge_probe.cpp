#include "cartridge_probe.h"

#include "channel.h"
#include "device_lock.h"
#include "discovery.h"
#include "user_file_name.h"
#include "platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ExitStatus open_device(Console &console, DeviceLock &lock)
{
    switch (take_device(lock)) {
    case DeviceTaken::Ready:
        return EXIT_OK;
    case DeviceTaken::NoDevice:
        console.problem(no_device_message());
        return EXIT_NO_DEVICE;
    case DeviceTaken::Busy:
        console.problem(device_busy_message());
        return EXIT_FAILED;
    case DeviceTaken::InitFailed:
        break;
    }
    console.problem(QStringLiteral("The device was found but could not be initialised "
                                   "(CMD.CMD cannot be written)."));
    return EXIT_FAILED;
}

QString no_device_message()
{
    const QByteArray chosen = qgetenv(DEVICE_ENVIRONMENT);
    if (chosen.isEmpty()) {
        return QStringLiteral("No device found: no removable volume labelled \"WSC...\" with a "
                              "matching firmware id. Run 'cartkit-cli devices' to see why.");
    }
    // Only that directory was looked at: say what is wrong with it.
    const QString dir = QFile::decodeName(chosen);
    const QString shown = printable_file_name(dir);
    const QFileInfo info(dir);
    // A FUSE mount without allow_other shows to its owner alone.
    if (platform::access_denied(chosen.constData()))
        return QStringLiteral("No device found: the device directory %1 cannot be read by this user (permission "
                              "denied): run as the user who mounted it, or mount it with allow_other.")
            .arg(shown);
    if (!info.exists())
        return QStringLiteral("No device found: the device directory %1 does not exist.").arg(shown);
    if (!info.isDir())
        return QStringLiteral("No device found: %1 is not a directory.").arg(shown);
    if (const char *irregular = irregular_device_file(chosen.toStdString()))
        return QStringLiteral("No device found: %1/%2 is not a regular file (a FIFO, a device or a socket), so "
                              "%1 is not the device.")
            .arg(shown, QLatin1String(irregular));
    if (!QFileInfo::exists(QDir(dir).filePath(QLatin1String(STATUS_FILE))))
        return QStringLiteral("No device found: %1 holds no device files (no %2): is the device mounted there?")
            .arg(shown, QLatin1String(STATUS_FILE));
    return QStringLiteral("No device found: the firmware id in %1/%2 cannot be read or does not begin with "
                          "\"WSC\" (the FW line shows what was read), so %1 is not the device.")
        .arg(shown, QLatin1String(STATUS_FILE));
}

QString device_busy_message()
{
    return QStringLiteral("The device is in use by another program: nothing was sent to it. "
                          "Try again when that program has finished with it.");
}
