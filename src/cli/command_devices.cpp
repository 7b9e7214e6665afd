/*
 * Scans for the device and prints a block for each volume looked at, with its label, removability,
 * firmware id and the verdict on it. The scan's own result is the single source: the helpers turn
 * an entry into text, and the verdict of the last entry decides the exit status.
 */
#include "cli/commands.h"

#include "cli/cartridge_probe.h"
#include "device/discovery.h"
#include "text/line_safe_text.h"

namespace {

QString verdict_text(const ScanEntry &entry)
{
    switch (entry.verdict) {
    case ScanVerdict::Taken:
        return QStringLiteral("taken: this is the device");
    case ScanVerdict::NotRemovable:
        return QStringLiteral("skipped: not a removable drive");
    case ScanVerdict::LabelMismatch:
        return QStringLiteral("skipped: the label does not begin with \"WSC\"");
    case ScanVerdict::FirmwareUnreadable:
        return QStringLiteral("skipped: no firmware id could be read from K-DRIVER.DMP");
    case ScanVerdict::FirmwareMismatch:
        return QStringLiteral("skipped: the firmware id does not begin with \"WSC\"");
    case ScanVerdict::DeviceFileSpecial:
        return QStringLiteral("skipped: its %1 is not a regular file").arg(QLatin1String(entry.irregularFile));
    }
    // Reached only by a value outside the listed verdicts. The switch has no default, so that
    // compilers can warn when a new verdict lacks its text.
    return QString();
}

// Every byte read but the NUL padding after the id: an id that is all zeros
// or cut short is exactly what a user needs to see.
QString firmware_text(const ScanEntry &entry)
{
    int length = entry.firmwareBytesRead;
    // Stops at the last byte that is not zero: W S C 1 0 0 gives 4, while a zero between other
    // bytes is kept. Four zeros count down to 0 and are then set back to 4.
    while (length > 0 && entry.firmwareId[length - 1] == 0)
        --length;
    if (length == 0)
        length = entry.firmwareBytesRead;  // all zeros: shown as they are
    return QString::fromStdString(
        line_safe_text(reinterpret_cast<const char *>(entry.firmwareId), std::size_t(length)));
}

}  // namespace

ExitStatus run_devices(const CliOptions &, TerminalConsole &console)
{
    // The same prefix is spelled out in the texts of verdict_text(), which have to change together
    // with it.
    const std::vector<ScanEntry> entries = scan_devices("WSC", firmware_notes(console));
    for (const ScanEntry &entry : entries) {
        // When the volume was not checked, neither removability nor label may be shown as a
        // finding, so both say so.
        const QString removable = !entry.volumeChecked     ? QStringLiteral("not checked")
                                  : entry.volume.removable ? QStringLiteral("yes")
                                                           : QStringLiteral("no");
        const QString label = entry.volumeChecked
                                  ? QLatin1Char('"') + QString::fromStdString(line_safe_text(entry.volume.label))
                                        + QLatin1Char('"')
                                  : QStringLiteral("not checked");
        console.result(QString::fromStdString(line_safe_text(entry.volume.root)));
        console.result(QStringLiteral("  label:       %1").arg(label));
        console.result(QStringLiteral("  removable:   %1").arg(removable));
        // The quotes make spaces at the ends of an id visible; a bare dash means that no byte was
        // read.
        console.result(QStringLiteral("  firmware id: %1")
                           .arg(entry.firmwareBytesRead > 0 ? QLatin1Char('"') + firmware_text(entry) + QLatin1Char('"')
                                                            : QStringLiteral("-")));
        console.result(QStringLiteral("  verdict:     %1").arg(verdict_text(entry)));
    }
    if (!entries.empty() && !entries.front().volumeChecked)
        console.result(QStringLiteral("(%1 names the only candidate; its label and removability are not tested)")
                           .arg(QLatin1String(DEVICE_ENVIRONMENT)));
    // Success needs the taken volume to be the last entry, so this relies on the scan adding
    // nothing after it. The empty test comes first because back() needs an element.
    if (entries.empty() || entries.back().verdict != ScanVerdict::Taken) {
        // True for a variable that is unset as well as for one set to nothing; both get the
        // messages of an ordinary scan.
        console.problem(qEnvironmentVariableIsEmpty(DEVICE_ENVIRONMENT)
                            ? (entries.empty() ? QStringLiteral("No device found: there is no volume to look at.")
                                               : QStringLiteral("No device found."))
                            : no_device_message());
        return EXIT_NO_DEVICE;
    }
    return EXIT_OK;
}
