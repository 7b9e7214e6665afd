#include "cart/cartridge_report.h"

#include "cart/cartridge_header.h"
#include "cart/header_corrections.h"
#include "cart/publisher_codes.h"
#include "cart/save_probe.h"

ReportRead read_cartridge_report(DeviceSession &session, CartridgeReport &report)
{
    FlashChip flash;
    CartHeader header;
    if (!read_flash_chip(session, flash))
        return ReportRead::FlashLost;
    if (!read_cartridge_header(session, header))
        return ReportRead::HeaderLost;
    std::optional<int32_t> probed;
    const bool probe = save_probe_applies(header);
    if (probe && !read_probed_save_size(session, probed))
        return ReportRead::SaveLost;
    report = cartridge_report(flash, header);
    report.saveProbed = probe;
    report.probedSaveBytes = probed;
    return ReportRead::Read;
}

CartridgeReport cartridge_report(const FlashChip &flash, const CartHeader &header)
{
    CartridgeReport report;
    report.flash = flash;
    report.header = header;
    report.standing = judge_slot_header(header, flash.present);
    report.detected = report.standing == SlotHeader::Game;
    report.blank = report.standing == SlotHeader::BlankFlash;
    if (report.detected) {
        report.publisherCode = publisher_code(header.fields.publisherId);
        report.serial = game_serial(header.fields);
    }
    return report;
}

std::vector<ReportLine> report_lines(const CartridgeReport &report)
{
    std::vector<ReportLine> lines;
    if (!report.flash.present)
        lines.push_back(ReportLine::NoFlashChip);
    else
        lines.push_back(report.flash.known ? ReportLine::KnownFlashChip : ReportLine::UnknownFlashChip);
    if (!report.detected) {
        lines.push_back(ReportLine::UnknownRomSize);
        return lines;
    }
    lines.push_back(ReportLine::GameHeader);
    lines.push_back(ReportLine::Serial);
    if (report.header.game.ramBytes > report.header.statedRamBytes)
        lines.push_back(ReportLine::FittedSave);
    if (report.saveProbed) {
        if (!report.probedSaveBytes)
            lines.push_back(ReportLine::SaveSizeUntold);
        else if (*report.probedSaveBytes == report.header.game.ramBytes)
            lines.push_back(ReportLine::ProbedSaveAgrees);
        else
            lines.push_back(ReportLine::ProbedSaveDiffers);
    }
    const int corrections = report.header.corrections;
    if (corrections & CORRECTED_SAVE_TYPE)
        lines.push_back(ReportLine::CorrectedSaveType);
    if (corrections & CORRECTED_COLOUR)
        lines.push_back(ReportLine::CorrectedColour);
    if (corrections & CORRECTED_PUBLISHER_AND_GAME)
        lines.push_back(ReportLine::CorrectedPublisherAndGame);
    return lines;
}
