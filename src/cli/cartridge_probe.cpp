#include "cartridge_probe.h"

#include "channel.h"
#include "device_advice.h"
#include "device_lock.h"
#include "discovery.h"
#include "printable_text.h"

#include <QFile>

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
    // Only that directory was looked at: say what is wrong with it, as the window does.
    const QString fault = DeviceAdvice::deviceDirectoryFault();
    if (!fault.isEmpty())
        return fault;
    const QString shown = printable_file_name(QFile::decodeName(chosen));
    return QStringLiteral("No device found: the firmware id in %1/%2 cannot be read or does not begin with "
                          "\"WSC\" (the FW line shows what was read), so %1 is not the device.")
        .arg(shown, QLatin1String(STATUS_FILE));
}

QString device_busy_message()
{
    return QStringLiteral("The device is in use by another program: nothing was sent to it. "
                          "Try again when that program has finished with it.");
}

QString zero_header_message()
{
    return QStringLiteral("The slot cannot be read: every byte of the cartridge header reads 0x00, as when a dirty "
                          "contact pulls every data line low. Clean the cartridge's contacts and reseat it.");
}
