#include "device_advice.h"

#include "discovery.h"

QString DeviceAdvice::noDevice(ScanMiss miss)
{
    switch (miss) {
    case ScanMiss::FirmwareMismatch:
        return tr("A drive that looks like the reader was found, but its firmware id does not begin with \"WSC\": it is not "
                  "the reader. Run 'cartkit-cli devices' to see what was read.");
    case ScanMiss::FirmwareUnreadable:
        return tr("A drive that looks like the reader was found, but no firmware id could be read from its K-DRIVER.DMP. "
                  "Unplug the reader, plug it in again and retry.");
    case ScanMiss::DeviceFileSpecial:
        return tr("A drive that looks like the reader was found, but one of its files CMD.CMD, K-DRIVER.DMP and "
                  "DUMP.ROM is not a regular file: it is not the reader. Run 'cartkit-cli devices' to see which.");
    case ScanMiss::NoCandidate:
        break;
    }
    return tr("No removable drive labelled \"WSC\" was found. Connect the reader, wait until its drive "
              "is mounted, then try again.");
}

QString DeviceAdvice::busy()
{
    return tr("Nothing was sent to it. Try again when that program has finished with it.");
}
