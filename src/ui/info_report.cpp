// The cartridge information report behind the Info button. It talks to the
// device on the user-interface thread and blocks the window until it ends.
#include "ui/info_report.h"

#include "cart/settings_catalogue.h"
#include "jobs/outcome_texts.h"

InfoReport::InfoReport(LineSink show) : info(std::move(show)) {}

QString InfoReport::hexByte(int value)
{
    return hexText(unsigned(value), 2);
}

QString InfoReport::hexText(unsigned value, int digits)
{
    return QStringLiteral("0x%1").arg(QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0')));
}

// After "Can not detect cartridge infomation.": the code in hex and its likely cause.
QString InfoReport::unknownSizeAdvice(const CartridgeReport &report)
{
    const QString hex = hexByte(report.header.bytes.romSizeCode);
    switch (report.standing) {
    case SlotHeader::BlankFlash:
        return tr("ROM size code %1: this flash cartridge is blank (its header is all 0xFF). "
                  "There is nothing to dump; FLASH writes a game to it.")
            .arg(hex);
    case SlotHeader::Empty:
        return tr("ROM size code %1: the slot reads as empty. Insert the cartridge firmly (clean its "
                  "contacts if needed) and press Info again.")
            .arg(hex);
    case SlotHeader::AllZero:
        return zeroHeaderAdvice();
    case SlotHeader::Game:
    case SlotHeader::UnknownRomSize:
        break;
    }
    return tr("ROM size code %1 is not a known size: the cartridge may be badly seated or its header "
              "unreadable. Reseat it and press Info again.")
        .arg(hex);
}

QString InfoReport::zeroHeaderAdvice()
{
    return tr("The slot cannot be read: every byte of the cartridge's header reads 0x00, as when a dirty contact "
              "pulls every data line low. Clean the cartridge's contacts, reseat it and try again.");
}

std::optional<GameInfo> InfoReport::show(DeviceSession &device)
{
    // All exchanges first: nothing is shown from bytes read after a command
    // that did not reach the device.
    CartridgeReport report;
    if (read_cartridge_report(device, report) != ReportRead::Read) {
        info(outcome_text(JobOutcome::DeviceLost));
        return std::nullopt;
    }
    for (ReportLine line : report_lines(report))
        showLine(report, line);
    if (!report.detected)
        return std::nullopt;
    return report.header.game;
}

void InfoReport::showLine(const CartridgeReport &report, ReportLine line)
{
    const CartHeader &header = report.header;
    switch (line) {
    case ReportLine::NoFlashChip:
        break;  // an ordinary cartridge: no flash section
    case ReportLine::KnownFlashChip:
        showKnownChip(report.flash);
        break;
    case ReportLine::UnknownFlashChip:
        showUnknownChip(report.flash);
        break;
    case ReportLine::UnknownRomSize:
        showUnknownRomSize(report);
        break;
    case ReportLine::GameHeader:
        showGame(header.game);
        break;
    case ReportLine::Serial:
        showPublisher(report);
        info(tr("SERIAL: %1").arg(QString::fromStdString(report.serial)));
        showHeaderBytes(header);
        break;
    case ReportLine::FittedSave:
    case ReportLine::ProbedSaveAgrees:
    case ReportLine::ProbedSaveDiffers:
    case ReportLine::SaveSizeUntold:
        showSaveSize(report, line);
        break;
    case ReportLine::CorrectedSaveType:
    case ReportLine::CorrectedColour:
    case ReportLine::CorrectedPublisherAndGame:
        showCorrection(header, line);
        break;
    }
}

void InfoReport::showKnownChip(const FlashChip &chip)
{
    info(tr("\r\n--Flash cart information--"));
    info(tr("FLASH SIZE: ") + QString::number(chip.sizeBytes() / 1024, 10) + tr("KB"));
    switch (chip.speedClass()) {
    case FLASH_LOW_SPEED:
        info(tr("FLASH TYPE: LOW SPEED"));
        break;
    case FLASH_HIGH_SPEED:
        info(tr("FLASH TYPE: HIGH SPEED"));
        break;
    case FLASH_FAST_SPEED:
        info(tr("FLASH TYPE: FAST SPEED"));
        break;
    }
    //: %1 the flash chip's maker, %2 its part number.
    info(tr("FLASH CHIP: %1 %2").arg(QLatin1String(chip.known->maker), QLatin1String(chip.known->part)));
    showFlashIds(chip);
}

void InfoReport::showUnknownChip(const FlashChip &chip)
{
    info(tr("\r\n--Flash cart information--"));
    //: Followed by the unknown flash chip's maker id.
    const QString head = tr("Unknow FLASH SIZE: ");
    //: Stands between the unknown flash chip's maker id and its device id.
    const QString between = tr(".");
    info(head + QString::number(chip.makerId, 10) + between + QString::number(chip.deviceId, 10));
    showFlashIds(chip);
}

void InfoReport::showUnknownRomSize(const CartridgeReport &report)
{
    const CartHeader &header = report.header;
    info(tr("Can not detect cartridge infomation.") + QString::number(header.bytes.romSizeCode, 10));
    info(unknownSizeAdvice(report));
    // All 0xFF is what a bus with nothing on it reads, all 0x00 what a
    // dirty contact gives: only a header with a size code unknown here
    // has bytes worth showing.
    if (report.standing == SlotHeader::UnknownRomSize) {
        showPublisher(report);
        showHeaderBytes(header);
    }
}

void InfoReport::showGame(const GameInfo &game)
{
    info(tr("\r\n--Game information--"));
    info(tr("ROM SIZE: ") + QString::number(game.romBytes / 1024, 10) + tr("KB"));
    info(tr("RAM SIZE: ") + QString::number(game.ramBytes, 10) + tr("B"));
    info(tr("RAM TYPE: ") + QLatin1String(find_row_by_value(ramTypes, game.ramKind)->label));
}

void InfoReport::showSaveSize(const CartridgeReport &report, ReportLine line)
{
    const GameInfo &game = report.header.game;
    switch (line) {
    case ReportLine::FittedSave:
        //: %1 the SRAM size on the board, %2 the size the header states, both as the RAM SIZE list shows them.
        info(tr("SRAM %1 fitted (the header states %2)")
                 .arg(QLatin1String(find_row_by_value(sramSizes, game.ramBytes)->label),
                      QLatin1String(find_row_by_value(sramSizes, report.header.statedRamBytes)->label)));
        break;
    case ReportLine::ProbedSaveAgrees:
        //: %1 the save chip's size in KiB, found by reading its memory.
        info(tr("Save chip: %1 KiB found by reading, as the header says").arg(*report.probedSaveBytes / 1024));
        break;
    case ReportLine::ProbedSaveDiffers:
        //: %1 the save chip's size in KiB, found by reading its memory; %2 the size in use for the header, in KiB.
        info(tr("Save chip: %1 KiB found by reading (the header says %2 KiB)")
                 .arg(*report.probedSaveBytes / 1024)
                 .arg(game.ramBytes / 1024));
        break;
    default:  // SaveSizeUntold
        info(tr("Save chip: size cannot be told by reading"));
        break;
    }
}

void InfoReport::showCorrection(const CartHeader &header, ReportLine line)
{
    switch (line) {
    case ReportLine::CorrectedSaveType:
        //: %1 the save type code the header states, in hex.
        info(tr("corrected: save type 0x02 (SRAM 256 Kbit); the header states %1")
                 .arg(hexByte(header.bytes.saveTypeCode)));
        break;
    case ReportLine::CorrectedColour:
        info(tr("corrected: a WonderSwan Color game; the header's colour flag is missing"));
        break;
    default:  // CorrectedPublisherAndGame
        //: %1 the publisher id, %2 the game id, both as the header states them, in hex.
        info(tr("corrected: publisher 0x01 and game id 0x30; the header states %1 and %2")
                 .arg(hexByte(header.bytes.publisherId), hexByte(header.bytes.gameId)));
        break;
    }
}

void InfoReport::showPublisher(const CartridgeReport &report)
{
    //: %1 the publisher's three-letter code (or "?" when it has none), %2 its id in hex.
    info(tr("PUBLISHER: %1 (%2)")
             .arg(report.publisherCode ? QLatin1String(report.publisherCode) : QStringLiteral("?"),
                  hexByte(report.header.fields.publisherId)));
}

void InfoReport::showFlashIds(const FlashChip &chip)
{
    //: %1 the flash chip's maker id, %2 its device id, both in hex.
    info(tr("FLASH IDS: maker %1, device %2").arg(hexByte(chip.makerId), hexByte(chip.deviceId)));
}

void InfoReport::showHeaderBytes(const CartHeader &header)
{
    const HeaderFields &stored = header.bytes;
    //: %1 the header's colour byte in hex.
    info((header.fields.colorFlag ? tr("COLOUR: yes (%1)") : tr("COLOUR: no (%1)")).arg(hexByte(stored.colorFlag)));
    //: %1 in hex, as the header states it; so the five lines below.
    info(tr("GAME ID: %1").arg(hexByte(stored.gameId)));
    info(tr("VERSION: %1").arg(hexByte(stored.version)));
    info(tr("ROM SIZE CODE: %1").arg(hexByte(stored.romSizeCode)));
    info(tr("SAVE TYPE CODE: %1").arg(hexByte(stored.saveTypeCode)));
    info(tr("FLAGS: %1").arg(hexByte(stored.flags)));
    info(tr("MAPPER: %1").arg(hexByte(stored.mapper)));
    //: %1 the 16-bit checksum the header states, in hex.
    info(tr("CHECKSUM: %1 (as the header states it; a dump checks it against the ROM)")
             .arg(hexText(stored.checksum, 4)));
}
