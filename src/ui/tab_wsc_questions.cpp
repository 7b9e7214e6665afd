// The questions a hand-over asks before a dump or a save write, when the
// cartridge's header says that going on would give a wrong file or damage
// the save. Each names what is wrong and what going on would do; the safe
// answer is the default.
#include "tab_wsc.h"

#include "header_standing.h"
#include "save_fit.h"
#include "save_vault.h"
#include "printable_text.h"

namespace {

// As the ROM SIZE list writes sizes.
QString megabits(int bytes)
{
    return QStringLiteral("%1 Mb").arg(bytes / (128 * 1024));
}

} // namespace

int TabWSC::ask(const QString &text, const QStringList &buttons, int defaultButton, int escapeButton)
{
    return questionAsker->ask(this, text, buttons, defaultButton, escapeButton);
}

bool TabWSC::confirmDumpSize(const CartHeader &header, int &dumpSize)
{
    // Whether a flash chip answers is not asked: no standing but Game has a size.
    const SlotHeader standing = judge_slot_header(header, false);
    if (standing != SlotHeader::Game) {
        const QString text =
            standing == SlotHeader::AllZero
                ? zeroHeaderAdvice() + QStringLiteral("\n\n")
                      + tr("A dump would read %1 of whatever the bus shows, not a game.").arg(megabits(dumpSize))
                : tr("The cartridge's header states no ROM size (code %1): the slot looks empty, or the cartridge is "
                     "not seated well. A dump would read %2 of whatever the bus shows, not a game.")
                      .arg(hexByte(header.bytes.romSizeCode), megabits(dumpSize));
        return ask(text, {tr("Do not dump"), tr("Dump anyway")}, 0, 0) == 1;
    }
    const int headerSize = header.game.romBytes;
    if (headerSize == dumpSize)
        return true;
    const QString text = tr("The cartridge's header states %1; ROM SIZE is set to %2").arg(megabits(headerSize), megabits(dumpSize))
                         + QStringLiteral("\n\n") + tr("Which size should be dumped?");
    switch (ask(text, {tr("Dump %1").arg(megabits(headerSize)), tr("Dump %1").arg(megabits(dumpSize)), tr("Cancel")}, 0, 2)) {
    case 0: dumpSize = headerSize; return true;
    case 1: return true;
    default: return false;
    }
}

bool TabWSC::confirmSaveTarget(const CartHeader &header, bool headerRead)
{
    QString text;
    switch (save_fit(header, headerRead, 0)) {
    case SaveFit::Fits:
    case SaveFit::TooLarge:
        return true;
    case SaveFit::NoHeader:
        text = headerRead ? tr("The cartridge's header states no ROM size (code %1): the slot looks empty, or the "
                               "cartridge is not seated well. Writing would send the save to no cartridge, or to "
                               "one that nothing is known of.")
                                .arg(hexByte(header.bytes.romSizeCode))
                          : tr("The cartridge header could not be read from the device. Writing would send the save "
                               "to a cartridge that nothing is known of.");
        break;
    case SaveFit::Eeprom:
        text = tr("The cartridge saves to EEPROM (%1 bytes, save type code %2), not to SRAM: writing would not "
                  "change its save, and would send the file to memory that the game does not use.")
                   .arg(header.game.ramBytes)
                   .arg(hexByte(header.bytes.saveTypeCode));
        break;
    case SaveFit::NoSave:
        text = tr("The cartridge header declares no save memory (save type code %1): writing would send the file "
                  "to memory that the game does not use.")
                   .arg(hexByte(header.bytes.saveTypeCode));
        break;
    }
    return ask(text + QStringLiteral("\n\n") + tr("Nothing has been sent to the cartridge."),
               {tr("Do not write"), tr("Write anyway")}, 0, 0)
           == 1;
}

bool TabWSC::confirmSaveGame(const CartHeader &header, const QString &game)
{
    // The folder names the game by publisher, serial and version.
    const QString inSlot = vault_game_name(header.bytes);
    if (inSlot == game)
        return true;
    const QString text = tr("This save was kept for %1, but the cartridge in the slot is %2, a different game or "
                            "version: it may not read this save, or may damage it.")
                             .arg(printable_file_name(game), inSlot);
    return ask(text + QStringLiteral("\n\n") + tr("Nothing has been sent to the cartridge."),
               {tr("Do not write"), tr("Write anyway")}, 0, 0)
           == 1;
}

bool TabWSC::confirmSaveSize(const CartHeader &header, qint64 fileSize)
{
    if (save_fit(header, true, fileSize) != SaveFit::TooLarge)
        return true;
    const QString text = tr("The file holds %1 bytes, more than the %2 KiB of SRAM that the cartridge's header "
                            "declares: the SRAM would wrap round and keep only the file's last %2 KiB.")
                             .arg(fileSize)
                             .arg(header.game.ramBytes / 1024);
    return ask(text + QStringLiteral("\n\n") + tr("Nothing has been sent to the cartridge."),
               {tr("Do not write"), tr("Write anyway")}, 0, 0)
           == 1;
}
