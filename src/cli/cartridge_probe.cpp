#include "cli/cartridge_probe.h"

#include "device/channel.h"
#include "device/discovery.h"
#include "jobs/device_advice.h"
#include "text/printable_text.h"

#include <QFile>

FirmwareLineSink firmware_notes(TerminalConsole &console)
{
    return [&console](const std::string &line) { console.firmwareLine(QString::fromStdString(line)); };
}

CommandDevice::CommandDevice(TerminalConsole &console) : console_(console), session_(firmware_notes(console)) {}

ExitStatus CommandDevice::open()
{
    if (ready_)
        return EXIT_OK;
    ScanMiss miss = ScanMiss::NoCandidate;
    const DeviceTaken taken = session_.open(&miss);
    if (taken == DeviceTaken::Ready) {
        ready_ = true;
        return EXIT_OK;
    }
    DeviceRefusal refusal = DeviceAdvice::refusal(taken, miss);
    // After the sentence every front end gives, the command line's own advice
    // for a missing device: it names the directory it was given, or the
    // command that lists what the scan saw.
    if (refusal.outcome == JobOutcome::NoDevice)
        refusal.lines = QStringList{refusal.lines.value(0), no_device_message()};
    console_.problem(refusal.lines.join(QLatin1Char(' ')));
    return refusal.outcome == JobOutcome::NoDevice ? EXIT_NO_DEVICE : EXIT_FAILED;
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

QString zero_header_message()
{
    return QStringLiteral("The slot cannot be read: every byte of the cartridge header reads 0x00, as when a dirty "
                          "contact pulls every data line low. Clean the cartridge's contacts and reseat it.");
}
