#include "cartridge_probe.h"

#include "channel.h"
#include "discovery.h"

ExitStatus open_device(Console &console)
{
    if (!find_device("WSC")) {
        console.problem(no_device_message());
        return EXIT_NO_DEVICE;
    }
    if (device_init() == 0) {
        console.problem(QStringLiteral("The device was found but could not be initialised "
                                       "(CMD.CMD cannot be written)."));
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

QString no_device_message()
{
    return QStringLiteral("No device found: no removable volume labelled \"WSC...\" with a "
                          "matching firmware id. Run 'cartkit-cli devices' to see why.");
}
