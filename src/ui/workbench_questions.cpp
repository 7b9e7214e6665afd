// The questions a hand-over asks before a dump, a flash or a save write,
// when the cartridge says that going on would give a wrong file or damage
// what it holds. Each names what is wrong and what going on would do; the
// safe answer is the default. Which reasons a write has is decided with the
// command line's (write_doubts.h).
#include "ui/workbench_controller.h"

#include "cart/header_standing.h"
#include "jobs/job_result.h"
#include "jobs/outcome_texts.h"
#include "jobs/save_vault.h"
#include "jobs/write_doubts.h"
#include "jobs/write_flash_thread.h"
#include "text/printable_text.h"
#include "ui/info_report.h"
#include "ui/workbench_view.h"

namespace {

// As the ROM SIZE list writes sizes.
QString megabits(int bytes)
{
    return QStringLiteral("%1 Mb").arg(bytes / (128 * 1024));
}

}  // namespace

bool WorkbenchController::confirmDumpSize(const CartHeader &header, int &dumpSize)
{
    // Whether a flash chip answers is not asked: no standing but Game has a size.
    const SlotHeader standing = judge_slot_header(header, false);
    if (standing != SlotHeader::Game) {
        const QString text =
            standing == SlotHeader::AllZero
                ? InfoReport::zeroHeaderAdvice() + QStringLiteral("\n\n")
                      + tr("A dump would read %1 of whatever the bus shows, not a game.").arg(megabits(dumpSize))
                : tr("The cartridge's header states no ROM size (code %1): the slot looks empty, or the cartridge is "
                     "not seated well. A dump would read %2 of whatever the bus shows, not a game.")
                      .arg(InfoReport::hexByte(header.bytes.romSizeCode), megabits(dumpSize));
        return view.ask(text, {tr("Do not dump"), tr("Dump anyway")}, 0, 0) == 1;
    }
    const int headerSize = header.game.romBytes;
    if (headerSize == dumpSize)
        return true;
    const QString text =
        tr("The cartridge's header states %1; ROM SIZE is set to %2").arg(megabits(headerSize), megabits(dumpSize))
        + QStringLiteral("\n\n") + tr("Which size should be dumped?");
    switch (view.ask(text,
                     {tr("Dump %1").arg(megabits(headerSize)), tr("Dump %1").arg(megabits(dumpSize)), tr("Cancel")}, 0,
                     2)) {
    case 0:
        dumpSize = headerSize;
        return true;
    case 1:
        return true;
    default:
        return false;
    }
}

bool WorkbenchController::confirmSaveTarget(const CartHeader &header, bool headerRead)
{
    switch (save_target_doubt(header, headerRead)) {
    case SaveDoubt::None:
    case SaveDoubt::TooLarge:
    case SaveDoubt::OtherGame:
        break;  // the file's doubts: asked once it is known
    case SaveDoubt::UnreadHeader:
        return askToWriteAnyway(tr("The cartridge header could not be read from the device. Writing would send the "
                                   "save to a cartridge that nothing is known of."));
    case SaveDoubt::NoRomSize:
        return askToWriteAnyway(tr("The cartridge's header states no ROM size (code %1): the slot looks empty, or "
                                   "the cartridge is not seated well. Writing would send the save to no cartridge, "
                                   "or to one that nothing is known of.")
                                    .arg(InfoReport::hexByte(header.bytes.romSizeCode)));
    case SaveDoubt::Eeprom:
        return askToWriteAnyway(tr("The cartridge saves to EEPROM (%1 bytes, save type code %2), not to SRAM: "
                                   "writing would not change its save, and would send the file to memory that the "
                                   "game does not use.")
                                    .arg(header.game.ramBytes)
                                    .arg(InfoReport::hexByte(header.bytes.saveTypeCode)));
    case SaveDoubt::NoSave:
        return askToWriteAnyway(tr("The cartridge header declares no save memory (save type code %1): writing "
                                   "would send the file to memory that the game does not use.")
                                    .arg(InfoReport::hexByte(header.bytes.saveTypeCode)));
    }
    return true;
}

bool WorkbenchController::confirmSaveGame(const CartHeader &header, bool headerRead, const QString &game)
{
    if (save_game_doubt(header, headerRead, game) == SaveDoubt::None)
        return true;
    return askToWriteAnyway(tr("This save was kept for %1, but the cartridge in the slot is %2, a different game or "
                               "version: it may not read this save, or may damage it.")
                                .arg(printable_file_name(game), vault_game_name(header.bytes)));
}

bool WorkbenchController::confirmSaveSize(const CartHeader &header, qint64 fileSize)
{
    if (save_size_doubt(header, fileSize) == SaveDoubt::None)
        return true;
    return askToWriteAnyway(tr("The file holds %1 bytes, more than the %2 KiB of SRAM that the cartridge's header "
                               "declares: the SRAM would wrap round and keep only the file's last %2 KiB.")
                                .arg(fileSize)
                                .arg(header.game.ramBytes / 1024));
}

bool WorkbenchController::askToWriteAnyway(const QString &text)
{
    return view.ask(text + QStringLiteral("\n\n") + tr("Nothing has been sent to the cartridge."),
                    {tr("Do not write"), tr("Write anyway")}, 0, 0)
           == 1;
}

QString WorkbenchController::notWrittenLine()
{
    return tr("You chose not to write: nothing was sent to the cartridge.");
}

bool WorkbenchController::checkFlashChip(int &unknownChipAllowed)
{
    // Asked through the hand-over's device, which is held and ready. The job
    // asks the chip again and reports anything that stops it later.
    const FlashChipCheck check = check_flash_chip(*handOverDevice, 0);
    switch (check.doubt) {
    case FlashChipDoubt::None:
    case FlashChipDoubt::TooSmall:  // not asked: the image is not chosen yet
        return true;
    case FlashChipDoubt::Lost:
        view.info(outcome_text(JobOutcome::DeviceLost));
        view.info(untouched_text(JobKind::Flash));
        return false;
    case FlashChipDoubt::NoChip:
        view.info(writeFlashThread->message(JobOutcome::NoFlashChip));
        view.info(untouched_text(JobKind::Flash));
        return false;
    case FlashChipDoubt::Unknown:
        break;
    }
    // The chip is erased whole before anything is programmed, and the size of
    // a chip outside the table is unknown: the user decides before the job.
    const QString text = tr("The flash chip (maker %1, device %2) is not a known one, so its size is unknown and "
                            "the image may not fit. Erase the chip and flash the image anyway?")
                             .arg(check.chip.makerId)
                             .arg(check.chip.deviceId);
    if (view.ask(text, {tr("Do not erase"), tr("Erase and flash")}, 0, 0) != 1) {
        view.info(writeFlashThread->message(JobOutcome::UnknownChip));
        return false;
    }
    unknownChipAllowed = check.unknownChipAllowed();
    return true;
}
