/*
 * Works out from a ROM's header, MD5 and file name where an emulator keeps that game's save, then
 * copies a save there or takes one back. Both directions start with find_emulator_slot, which
 * reads the whole ROM, and both end in place(), which decides whether a file already at the target
 * may go. In between they load the save and settle its size against the slot. Every step reports
 * through the outcome in one EmulatorSaveResult, and the first outcome other than Done ends the
 * work. emulator_save_problem later turns that result into text.
 */
#include "jobs/emulator_save.h"

#include <QCoreApplication>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

#include "cart/game_header.h"
#include "device/bus.h"
#include "jobs/save_vault.h"
#include "platform/output_file.h"
#include "text/user_file_name.h"

namespace {

struct TargetName {
    EmulatorTarget target;
    const char *name;
};

// The one list behind all three name functions. A target without a row here could not be chosen by
// name, and emulator_target_name would give "" for it.
const TargetName TARGET_NAMES[] = {
    {EmulatorTarget::Mednafen, "mednafen"},
    {EmulatorTarget::Ares, "ares"},
    {EmulatorTarget::Raw, "raw"},
};

// A game folder as ares keeps one: the image is program.rom in it.
const char *const ARES_GAME_FOLDER_ROM = "program.rom";

// A variable that is set but empty counts as not set. With MEDNAFEN_HOME=/data/m the result is
// /data/m/sav.
QString mednafen_save_folder()
{
    // Mednafen's own base folder, which it moves with MEDNAFEN_HOME.
    const QString home = qEnvironmentVariable("MEDNAFEN_HOME");
    return (home.isEmpty() ? QDir::homePath() + QStringLiteral("/.mednafen") : home) + QStringLiteral("/sav");
}

// Cuts at the last dot only, so "Game v1.1.bin" gives "Game v1.1". A name with no dot (-1) or only
// a leading one (0) stays whole, so the result is not emptied by the cut.
QString name_without_extension(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

// The size the header's code states (Mednafen's table), and the size of the
// chip those cartridges carry (ares's, which agrees with the fitted sizes).
int32_t stated_sram_bytes(const uint8_t *header)
{
    GameInfo info;
    decode_header(header, info);
    return info.ramKind == RAM_SRAM ? info.ramBytes : 0;
}

// Falls back to the stated size when the table has no row for the code. A stated size of 0 matches
// no row, so a header without SRAM stays at 0, which find_emulator_slot takes as NoSram.
int32_t fitted_sram_bytes(const uint8_t *header)
{
    const int32_t stated = stated_sram_bytes(header);
    for (int i = 0; i < FITTED_SAVE_COUNT; ++i)
        if (stated && FITTED_SAVES[i].saveTypeCode == header[HEADER_SAVE_TYPE_BYTE])
            return FITTED_SAVES[i].fittedBytes;
    return stated;
}

bool read_whole(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    // The isFile() test comes before open(), because opening or reading a FIFO could block.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    // readAll() has no error return of its own, so a read that broke off shows only in error(). On
    // false, bytes may hold a part of the file and must not be used.
    return file.error() == QFileDevice::NoError;
}

// The ROM's header and MD5, read a bank at a time: a ROM may be 16 MiB.
EmulatorSaveOutcome read_rom(const QString &path, uint8_t (&header)[HEADER_SIZE], QString &md5)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return EmulatorSaveOutcome::RomUnreadable;
    if (file.size() < BANK_SIZE)
        return EmulatorSaveOutcome::RomTooSmall;
    QCryptographicHash hash(QCryptographicHash::Md5);
    QByteArray last;
    while (!file.atEnd()) {
        const QByteArray bank = file.read(BANK_SIZE);
        // Not at the end, yet nothing read: a read error. Without this return the loop would never
        // finish.
        if (bank.isEmpty())
            return EmulatorSaveOutcome::RomUnreadable;
        hash.addData(bank);
        // Carries the end of the previous read along, so the header is whole even when the final
        // read is shorter than it: a last read of 4 bytes is completed from the bytes before them.
        last = (last + bank).right(HEADER_SIZE);
    }
    if (last.size() < HEADER_SIZE)
        return EmulatorSaveOutcome::RomUnreadable;
    std::copy(last.constBegin(), last.constEnd(), header);
    md5 = QString::fromLatin1(hash.result().toHex());
    return EmulatorSaveOutcome::Done;
}

// The tail of save past size: the one value all of it holds, or false.
bool uniform_tail(const QByteArray &save, qint64 size, uint8_t &value)
{
    // No tail counts as uniform, and value is then left as it was.
    if (save.size() <= size)
        return true;
    value = uint8_t(save[int(size)]);
    // The cast matters where char is signed: a 0xFF byte would compare as -1 against 255 and never
    // match.
    return std::all_of(save.constBegin() + size, save.constEnd(), [value](char b) { return uint8_t(b) == value; });
}

// True only when opening, writing and committing all succeed. The chain stops at the first
// failure, so a partly written file is never committed.
bool write_synced(const QString &path, const QByteArray &bytes)
{
    OutputFile output(user_file_name(path).toStdString());
    return output.isOpen() && output.write(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size())
           && output.commit();
}

// Writes bytes to result.target unless something there must stay; a file
// there that may go is first kept in the vault.
void place(const QByteArray &bytes, const QString &game, bool force, const QDateTime &now, EmulatorSaveResult &result)
{
    const QFileInfo there(result.target);
    // Tested before force is looked at, so force cannot replace a directory or a device.
    if (there.exists() && !there.isFile()) {
        result.outcome = EmulatorSaveOutcome::TargetNotFile;
        return;
    }
    // A dangling link counts: writing through it would make its target.
    if (there.exists() || there.isSymLink()) {
        QByteArray old;
        // Also tested before force: repeating an export that is already in place succeeds without
        // force and makes no backup.
        if (there.exists() && read_whole(result.target, old) && old == bytes) {
            result.outcome = EmulatorSaveOutcome::AlreadyThere;
            return;
        }
        if (!force) {
            result.outcome = EmulatorSaveOutcome::TargetExists;
            return;
        }
        // An empty game name turns the backup off, which is how the import calls this. A dangling
        // link has no content to keep, so it is skipped too.
        if (there.exists() && !game.isEmpty()) {
            // A file that cannot be read gives the same empty path as a vault that fails, so
            // either one stops the replacement below.
            result.backupPath = read_whole(result.target, old) ? keep_in_vault(game, VaultKind::Backup, old, now)
                                                               : QString();
            if (result.backupPath.isEmpty()) {
                result.outcome = EmulatorSaveOutcome::BackupFailed;
                return;
            }
        }
    }
    result.outcome = write_synced(result.target, bytes) ? EmulatorSaveOutcome::Done : EmulatorSaveOutcome::WriteFailed;
}

}  // namespace

// The match is exact and case-sensitive: "Ares" is not found. On false, target is unchanged.
bool emulator_target_named(const QString &name, EmulatorTarget &target)
{
    for (const TargetName &t : TARGET_NAMES) {
        if (name == QLatin1String(t.name)) {
            target = t.target;
            return true;
        }
    }
    return false;
}

const char *emulator_target_name(EmulatorTarget target)
{
    for (const TargetName &t : TARGET_NAMES)
        if (t.target == target)
            return t.name;
    return "";
}

QStringList emulator_target_names()
{
    QStringList names;
    for (const TargetName &t : TARGET_NAMES)
        names << QLatin1String(t.name);
    return names;
}

// Only reads: no folder is created or checked here. The ROM comes first because the file name may
// need its MD5 and the size needs its header.
EmulatorSaveOutcome find_emulator_slot(EmulatorTarget target, const QString &rom, const QString &folder,
                                       EmulatorSlot &slot)
{
    // Clears what an earlier call left, so that after a failure the slot holds only facts about
    // this ROM.
    slot = EmulatorSlot();
    slot.target = target;
    // An ares game folder, named as the folder or by the program.rom in it
    // (what a file dialog gives): its save is save.ram beside that.
    const bool folderNamed = QFileInfo(rom).isDir();
    const bool gameFolder = target == EmulatorTarget::Ares
                            && (folderNamed || QFileInfo(rom).fileName() == QLatin1String(ARES_GAME_FOLDER_ROM));
    // A directory is read through its program.rom whichever target is asked for; only ares then
    // names the save save.ram.
    slot.romFile = folderNamed ? QDir(rom).filePath(QLatin1String(ARES_GAME_FOLDER_ROM)) : rom;
    uint8_t header[HEADER_SIZE];
    const EmulatorSaveOutcome read = read_rom(slot.romFile, header, slot.romMd5);
    if (read != EmulatorSaveOutcome::Done)
        return read;
    // Filled before the SRAM test, because the NoSram message shows this code.
    slot.saveTypeCode = header[HEADER_SAVE_TYPE_BYTE];
    slot.game = vault_game_name(split_header(header));
    slot.sramBytes = fitted_sram_bytes(header);
    if (!slot.sramBytes)
        return EmulatorSaveOutcome::NoSram;

    const QString romFolder = QFileInfo(slot.romFile).absolutePath();
    // Taken from rom as the caller gave it, not from romFile: for a directory it is the
    // directory's name, not "program".
    const QString name = name_without_extension(rom);
    switch (target) {
    case EmulatorTarget::Mednafen:
        slot.folder = mednafen_save_folder();
        slot.fileName = name + QLatin1Char('.') + slot.romMd5 + QStringLiteral(".sav");
        // The stated size, not the fitted one in sramBytes. The two can differ for the same
        // header, and Mednafen refuses any size but its own.
        slot.size = stated_sram_bytes(header);
        break;
    case EmulatorTarget::Ares:
        slot.folder = romFolder;
        slot.fileName = gameFolder ? QStringLiteral("save.ram") : name + QStringLiteral(".ram");
        slot.size = slot.sramBytes;
        break;
    case EmulatorTarget::Raw:
        slot.folder = romFolder;
        slot.fileName = name + QStringLiteral(".sav");
        slot.size = 0;
        break;
    }
    // Replaces the folder only; the file name and the size still follow the target's rules.
    if (!folder.isEmpty())
        slot.folder = folder;
    return EmulatorSaveOutcome::Done;
}

EmulatorSaveResult export_emulator_save(const EmulatorExport &request)
{
    EmulatorSaveResult result;
    result.source = request.save;
    result.outcome = find_emulator_slot(request.target, request.rom, request.folder, result.slot);
    if (result.outcome != EmulatorSaveOutcome::Done)
        return result;
    // Not set when the slot failed; the messages for those endings name the ROM instead.
    result.target = result.slot.path();

    QByteArray save;
    if (!read_whole(request.save, save)) {
        result.outcome = EmulatorSaveOutcome::SaveUnreadable;
        return result;
    }
    result.sourceSize = save.size();
    if (save.isEmpty()) {
        result.outcome = EmulatorSaveOutcome::SaveEmpty;
        return result;
    }
    // A slot size of 0 (raw) takes the save's own size, so neither branch below runs.
    result.targetSize = result.slot.size ? result.slot.size : save.size();
    if (save.size() > result.targetSize) {
        result.droppedBytes = save.size() - result.targetSize;
        // Worked out even when forced, so the result can tell whether the dropped part held
        // differing bytes. A 32768-byte save for an 8192-byte target drops 24576 bytes, each
        // compared with the byte at offset 8192.
        result.droppedUniform = uniform_tail(save, result.targetSize, result.droppedValue);
        if (!result.droppedUniform && !request.force) {
            result.outcome = EmulatorSaveOutcome::DroppedPartDiffers;
            return result;
        }
        save.truncate(int(result.targetSize));
    } else if (save.size() < result.targetSize) {
        if (!request.force) {
            result.outcome = EmulatorSaveOutcome::TooSmall;
            return result;
        }
        // Counted before append() changes save.size(): 8192 bytes for a 32768-byte target give
        // 24576 bytes of padding.
        result.paddedBytes = result.targetSize - save.size();
        save.append(QByteArray(int(result.paddedBytes), char(0xFF)));
    }

    // Mednafen's own folder is made as Mednafen itself would; a folder the
    // user named must be there.
    const bool ownFolder = request.folder.isEmpty() && request.target == EmulatorTarget::Mednafen;
    // Comes after the size checks, so an export refused for its size leaves no new folder behind.
    if (!QFileInfo(result.slot.folder).isDir() && !(ownFolder && QDir().mkpath(result.slot.folder))) {
        result.outcome = EmulatorSaveOutcome::FolderMissing;
        return result;
    }
    place(save, result.slot.game, request.force, request.now, result);
    return result;
}

// The slot supplies only facts about the ROM; its path is not used, since output says where to
// write.
EmulatorSaveResult import_emulator_save(const QString &file, const QString &rom, const QString &output, bool force)
{
    EmulatorSaveResult result;
    result.source = file;
    result.target = output;
    // Only the header matters here: how large the cartridge's SRAM is.
    result.outcome = find_emulator_slot(EmulatorTarget::Raw, rom, QString(), result.slot);
    if (result.outcome != EmulatorSaveOutcome::Done)
        return result;
    QByteArray save;
    if (!read_whole(file, save)) {
        result.outcome = EmulatorSaveOutcome::SaveUnreadable;
        return result;
    }
    result.sourceSize = result.targetSize = save.size();
    if (save.isEmpty()) {
        result.outcome = EmulatorSaveOutcome::SaveEmpty;
        return result;
    }
    // Compared with sramBytes, because slot.size is 0 for the raw target. A smaller file passes
    // without force and is written at its own length.
    if (save.size() > result.slot.sramBytes && !force) {
        result.outcome = EmulatorSaveOutcome::TooLarge;
        return result;
    }
    // absolutePath() resolves a bare file name against the current directory, so "game.sav" passes
    // when that directory exists.
    if (!QFileInfo(QFileInfo(output).absolutePath()).isDir()) {
        result.outcome = EmulatorSaveOutcome::FolderMissing;
        return result;
    }
    // The user's own file: replaced when forced, as the other commands do, without a vault copy.
    place(save, QString(), force, QDateTime(), result);
    return result;
}

// Each message names the file its ending is about: the ROM, the source or the target. There is no
// default case, so a compiler that warns about unhandled enum values will point here when an
// outcome is added.
QString emulator_save_problem(const EmulatorSaveResult &r, QString (*shown)(const QString &path))
{
    switch (r.outcome) {
    case EmulatorSaveOutcome::Done:
    case EmulatorSaveOutcome::AlreadyThere:
    case EmulatorSaveOutcome::DroppedPartDiffers:
    case EmulatorSaveOutcome::TooSmall:
    case EmulatorSaveOutcome::TooLarge:
    case EmulatorSaveOutcome::TargetExists:
        return QString();
    case EmulatorSaveOutcome::RomUnreadable:
        return QCoreApplication::translate("EmulatorSave", "%1 cannot be read as a ROM image.")
            .arg(shown(r.slot.romFile));
    case EmulatorSaveOutcome::RomTooSmall:
        return QCoreApplication::translate("EmulatorSave", "%1 holds less than one 64 KiB bank: it is not a ROM image.")
            .arg(shown(r.slot.romFile));
    case EmulatorSaveOutcome::NoSram:
        // Both values go into one arg() call, which fills the places in a single pass. With two
        // chained calls, a path containing "%2" would have the code put into it.
        return QCoreApplication::translate("EmulatorSave",
                                           "The header of %1 declares no SRAM save (save type code %2).")
            .arg(shown(r.slot.romFile), QString::asprintf("0x%02X", r.slot.saveTypeCode));
    case EmulatorSaveOutcome::SaveUnreadable:
        return QCoreApplication::translate("EmulatorSave", "%1 cannot be read.").arg(shown(r.source));
    case EmulatorSaveOutcome::SaveEmpty:
        return QCoreApplication::translate("EmulatorSave", "%1 is empty.").arg(shown(r.source));
    case EmulatorSaveOutcome::TargetNotFile:
        return QCoreApplication::translate("EmulatorSave", "%1 is not a regular file.").arg(shown(r.target));
    case EmulatorSaveOutcome::FolderMissing:
        return QCoreApplication::translate("EmulatorSave", "The folder of %1 does not exist.").arg(shown(r.target));
    case EmulatorSaveOutcome::BackupFailed:
        return QCoreApplication::translate("EmulatorSave",
                                           "%1 could not be kept in the save vault, so it was not replaced.")
            .arg(shown(r.target));
    // Leaves the switch for the return below it, which also gives the function a result after
    // every case.
    case EmulatorSaveOutcome::WriteFailed:
        break;
    }
    return QCoreApplication::translate("EmulatorSave", "%1 could not be written.").arg(shown(r.target));
}
