#include "jobs/device_advice.h"

#include <QDir>
#include <QFileInfo>

#include "device/channel.h"
#include "device/device_session.h"
#include "device/discovery.h"
#include "jobs/outcome_texts.h"
#include "platform/platform.h"
#include "text/printable_text.h"

DeviceRefusal DeviceAdvice::refusal(DeviceTaken taken, ScanMiss miss)
{
    DeviceRefusal refusal;
    switch (taken) {
    case DeviceTaken::Ready:
        return refusal;
    case DeviceTaken::NoDevice:
        refusal = {JobOutcome::NoDevice, {noDevice(miss)}};
        break;
    case DeviceTaken::Busy:
        refusal = {JobOutcome::DeviceBusy, {busy()}};
        break;
    case DeviceTaken::InitFailed:
        refusal = {JobOutcome::InitFailed, {}};
        break;
    }
    // Every job and both front ends name these endings alike.
    refusal.lines.prepend(outcome_text(refusal.outcome));
    return refusal;
}

QString DeviceAdvice::noDevice(ScanMiss miss)
{
    // Only that directory was looked at: what is wrong with it says more
    // than how near the scan came.
    const QString fault = deviceDirectoryFault();
    if (!fault.isEmpty())
        return fault;
    switch (miss) {
    case ScanMiss::FirmwareMismatch:
        return tr(
            "A drive that looks like the reader was found, but its firmware id does not begin with \"WSC\": it is not "
            "the reader. Run 'cartkit-cli devices' to see what was read.");
    case ScanMiss::FirmwareUnreadable:
        return tr(
            "A drive that looks like the reader was found, but no firmware id could be read from its K-DRIVER.DMP. "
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

QString DeviceAdvice::deviceDirectoryFault()
{
    const QByteArray chosen = qgetenv(DEVICE_ENVIRONMENT);
    if (chosen.isEmpty())
        return QString();
    const QString dir = QFile::decodeName(chosen);
    const QString shown = printable_file_name(dir);
    const QFileInfo info(dir);
    // A FUSE mount without allow_other shows to its owner alone.
    if (platform::access_denied(chosen.constData()))
        //: %1 the device directory that CARTKIT_DEVICE names.
        return tr("No device found: the device directory %1 cannot be read by this user (permission "
                  "denied): run as the user who mounted it, or mount it with allow_other.")
            .arg(shown);
    if (!info.exists())
        //: %1 the device directory that CARTKIT_DEVICE names.
        return tr("No device found: the device directory %1 does not exist.").arg(shown);
    if (!info.isDir())
        //: %1 the path that CARTKIT_DEVICE names.
        return tr("No device found: %1 is not a directory.").arg(shown);
    if (const char *irregular = irregular_device_file(chosen.toStdString()))
        //: %1 the device directory that CARTKIT_DEVICE names, %2 one of its device files.
        return tr("No device found: %1/%2 is not a regular file (a FIFO, a device or a socket), so %1 is not the "
                  "device.")
            .arg(shown, QLatin1String(irregular));
    if (!QFileInfo::exists(QDir(dir).filePath(QLatin1String(STATUS_FILE))))
        //: %1 the device directory that CARTKIT_DEVICE names, %2 the device's status file.
        return tr("No device found: %1 holds no device files (no %2): is the device mounted there?")
            .arg(shown, QLatin1String(STATUS_FILE));
    return QString();
}
