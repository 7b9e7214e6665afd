#include "cli/commands.h"

#include <QJsonDocument>

#include "cart/cartridge_report.h"
#include "cart/flash_chips.h"
#include "cart/settings_catalogue.h"
#include "cli/cartridge_probe.h"
#include "cli/hex_text.h"
#include "cli/interrupt.h"
#include "jobs/info_json.h"
#include "jobs/outcome_texts.h"

namespace {

QString hex_byte(int value)
{
    return hex_text(unsigned(value), 2);
}

QString size_text(int bytes)
{
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024));
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KiB").arg(bytes / 1024);
    return QStringLiteral("%1 bytes").arg(bytes);
}

void print_header_bytes(TerminalConsole &console, const CartridgeReport &report)
{
    const CartHeader &header = report.header;
    const HeaderFields &h = header.bytes;
    console.result(QStringLiteral("Game header:"));
    console.result(
        QStringLiteral("  publisher:  %1%2")
            .arg(hex_byte(h.publisherId),
                 report.publisherCode ? QStringLiteral(" (%1)").arg(QLatin1String(report.publisherCode)) : QString()));
    console.result(
        QStringLiteral("  colour:     %1 (%2)")
            .arg(header.fields.colorFlag ? QStringLiteral("yes") : QStringLiteral("no"), hex_byte(h.colorFlag)));
    console.result(QStringLiteral("  game id:    %1").arg(hex_byte(h.gameId)));
    console.result(QStringLiteral("  version:    %1").arg(hex_byte(h.version)));
    console.result(QStringLiteral("  ROM size:   %1 (code %2)")
                       .arg(header.game.romBytes ? size_text(header.game.romBytes) : QStringLiteral("unknown"),
                            hex_byte(h.romSizeCode)));
    console.result(QStringLiteral("  save:       %1, %2 bytes (code %3)")
                       .arg(QLatin1String(save_kind_name(header.game.ramKind)))
                       .arg(header.game.ramBytes)
                       .arg(hex_byte(h.saveTypeCode)));
    console.result(QStringLiteral("  flags:      %1").arg(hex_byte(h.flags)));
    console.result(QStringLiteral("  mapper:     %1").arg(hex_byte(h.mapper)));
    console.result(QStringLiteral("  checksum:   %1").arg(hex_text(h.checksum, 4)));
}

// The SRAM size as the window's list names it ("256 Kbit").
QString sram_label(int bytes)
{
    const SettingRow *row = find_row_by_value(sramSizes, bytes);
    return row ? QLatin1String(row->label) : QStringLiteral("%1 bytes").arg(bytes);
}

void print_line(TerminalConsole &console, const CartridgeReport &report, ReportLine line)
{
    const FlashChip &chip = report.flash;
    const CartHeader &header = report.header;
    const QString ids = QStringLiteral("maker %1, device %2").arg(hex_byte(chip.makerId), hex_byte(chip.deviceId));
    switch (line) {
    case ReportLine::NoFlashChip:
        console.result(QStringLiteral("Flash chip:  none answers (a mask ROM cartridge, or an empty slot)"));
        break;
    case ReportLine::KnownFlashChip:
        console.result(QStringLiteral("Flash chip:  %1 %2 (%3), %4, %5 speed")
                           .arg(QLatin1String(chip.known->maker), QLatin1String(chip.known->part), ids,
                                size_text(chip.sizeBytes()), QLatin1String(flash_speed_name(chip))));
        break;
    case ReportLine::UnknownFlashChip:
        console.result(QStringLiteral("Flash chip:  %1, not a known chip: size and speed unknown").arg(ids));
        break;
    case ReportLine::UnknownRomSize:
    case ReportLine::GameHeader:
        print_header_bytes(console, report);
        break;
    case ReportLine::Serial:
        console.result(QStringLiteral("  serial:     %1").arg(QString::fromStdString(report.serial)));
        break;
    case ReportLine::FittedSave:
        console.result(QStringLiteral("SRAM %1 fitted (the header states %2)")
                           .arg(sram_label(header.game.ramBytes), sram_label(header.statedRamBytes)));
        break;
    case ReportLine::ProbedSaveAgrees:
        console.result(QStringLiteral("Save chip: %1 KiB found by reading, as the header says")
                           .arg(*report.probedSaveBytes / 1024));
        break;
    case ReportLine::ProbedSaveDiffers:
        console.result(QStringLiteral("Save chip: %1 KiB found by reading (the header says %2 KiB)")
                           .arg(*report.probedSaveBytes / 1024)
                           .arg(header.game.ramBytes / 1024));
        break;
    case ReportLine::SaveSizeUntold:
        console.result(QStringLiteral("Save chip: size cannot be told by reading"));
        break;
    case ReportLine::CorrectedSaveType:
        console.result(QStringLiteral("corrected: save type 0x02 (SRAM 256 Kbit); the header states %1")
                           .arg(hex_byte(header.bytes.saveTypeCode)));
        break;
    case ReportLine::CorrectedColour:
        console.result(QStringLiteral("corrected: a WonderSwan Color game; the header's colour flag is missing"));
        break;
    case ReportLine::CorrectedPublisherAndGame:
        console.result(QStringLiteral("corrected: publisher 0x01 and game id 0x30; the header states %1 and %2")
                           .arg(hex_byte(header.bytes.publisherId), hex_byte(header.bytes.gameId)));
        break;
    }
}

}  // namespace

ExitStatus run_info(const CliOptions &options, TerminalConsole &console)
{
    CommandDevice device(console);
    const ExitStatus opened = device.open();
    if (opened != EXIT_OK)
        return opened;
    // Nothing is reported from an exchange that did not wholly reach the device.
    CartridgeReport report;
    switch (read_cartridge_report(device.session(), report)) {
    case ReportRead::Read:
        break;
    case ReportRead::FlashLost:
        console.problem(outcome_text(JobOutcome::DeviceLost));
        return EXIT_FAILED;
    case ReportRead::HeaderLost:
        console.problem(QStringLiteral("The cartridge header could not be read from the device."));
        return EXIT_FAILED;
    case ReportRead::SaveLost:
        console.problem(QStringLiteral("The save memory could not be read from the device."));
        return EXIT_FAILED;
    }
    // The identification above is one exchange that ends with the chip back
    // in read mode; a stop request is honoured only now.
    if (interrupt_requested()) {
        console.problem(QStringLiteral("Interrupted."));
        return EXIT_FAILED;
    }

    if (options.json) {
        const QJsonObject o = info_json(report);
        console.result(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    } else {
        for (ReportLine line : report_lines(report))
            print_line(console, report, line);
    }
    // An erased flash cartridge is a cartridge, not an empty slot.
    if (report.blank) {
        if (!options.json)
            console.result(QStringLiteral("The cartridge is blank: its flash chip answers and its header is all "
                                          "0xFF, so it holds no game. 'cartkit-cli flash' writes one to it."));
        return EXIT_OK;
    }
    if (report.standing == SlotHeader::AllZero) {
        console.problem(zero_header_message());
        return EXIT_FAILED;
    }
    if (!report.detected) {
        console.problem(QStringLiteral("No cartridge detected: the header's ROM size code %1 is not a known size.")
                            .arg(hex_byte(report.header.bytes.romSizeCode)));
        return EXIT_FAILED;
    }
    return EXIT_OK;
}
