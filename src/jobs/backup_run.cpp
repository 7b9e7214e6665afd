/*
 * Carries one cartridge's backup from the staged reads to a finished folder. The two requests
 * point the read jobs at fixed names in the staging folder, romRead() and saveRead() take in the
 * results, and finish() moves the files out before it writes the report. romRead() must come
 * before finish(), because name_ is empty until then and the folder and its files are named from
 * it. Whether save_ is set decides if a save is moved, reported and exported.
 */
#include "jobs/backup_run.h"

#include <QJsonObject>

#include "jobs/dat_lookup.h"
#include "jobs/save_vault.h"

namespace {

// The staged files' names; each takes the game's name in the backup's folder.
const QString kStagedRom = QStringLiteral("rom");
const QString kStagedSave = QStringLiteral("save");

}  // namespace

SaveMemory save_memory(const CartHeader &header)
{
    if (header.game.ramKind == RAM_EEPROM)
        return SaveMemory::Eeprom;
    // SRAM declared with a size of 0 counts as no save memory, so no read is requested for it.
    return header.game.ramKind == RAM_SRAM && header.game.ramBytes > 0 ? SaveMemory::Sram : SaveMemory::None;
}

BackupRun::BackupRun(const QString &dir, const CartHeader &header, const ReportDevice &device, const DatIndex &dats,
                     std::optional<EmulatorTarget> emulator)
    : dir_(dir), header_(header), dats_(dats), emulator_(emulator), staging_(dir)
{
    report_.setDevice(device);
    // Settled here because hasSave() is false for EEPROM: no saveRead() follows to give the
    // reason.
    if (save_memory(header) == SaveMemory::Eeprom)
        missingSave_ = MissingSave::Eeprom;
}

ReadRomRequest BackupRun::romRequest() const
{
    ReadRomRequest request;
    request.fileName = staging_.file(kStagedRom);
    request.dumpSize = header_.game.romBytes;
    request.dats = &dats_;
    request.keepIncomplete = false;
    return request;
}

void BackupRun::romRead(const JobResult &result)
{
    // The result must carry a digest; an empty one must not get this far.
    rom_ = *result.digest;
    match_ = look_up_image(dats_, rom_);
    // Set before the report entry below, whose romName() is built from it.
    name_ = backup_name(match_, header_.bytes);
    report_.addImage({romName(), rom_, &dats_, match_, std::nullopt,
                      CartridgeReads{result.passes, result.unstableBanks, result.differences}, std::nullopt});
}

QString BackupRun::romName() const
{
    return name_ + rom_extension(header_);
}

QString BackupRun::saveName() const
{
    return name_ + QStringLiteral(".sav");
}

ReadRamRequest BackupRun::saveRequest() const
{
    ReadRamRequest request;
    request.fileName = staging_.file(kStagedSave);
    request.saveSize = header_.game.ramBytes;
    request.saveType = RAM_SRAM;
    request.keepIncomplete = false;
    request.vaultGame = vault_game_name(header_.bytes);
    return request;
}

void BackupRun::saveRead(const JobResult &result, bool stopped)
{
    // A read that succeeded although a stop was asked for is still not kept.
    if (result.success() && !stopped) {
        save_ = *result.digest;
        savePasses_ = result.passes;
        return;
    }
    // Unstable is tested first, so differing reads are reported as such even when the user also
    // stopped the job.
    missingSave_ = result.outcome == JobOutcome::Unstable               ? MissingSave::Unstable
                   : stopped || result.outcome == JobOutcome::Cancelled ? MissingSave::Stopped
                                                                        : MissingSave::Failed;
}

BackupEnding BackupRun::finish()
{
    BackupEnding ending;
    ending.missingSave = missingSave_;
    std::vector<BackupFile> files{{staging_.file(kStagedRom), romName()}};
    if (save_)
        files.push_back({staging_.file(kStagedSave), saveName()});
    ending.placed = place_backup(dir_, name_, files);
    // Without a folder there is nowhere to put a report; reportWritten stays false.
    if (ending.placed.folder.isEmpty())
        return ending;

    // The save's part of the report: null when the backup holds none.
    QJsonObject report = report_.json();
    // Reached even when a file could not be moved, so this describes the save as read, not as
    // placed.
    report.insert(QStringLiteral("save"), save_ ? QJsonObject{{"file", saveName()},
                                                              {"size", save_->size},
                                                              {"passes", savePasses_},
                                                              {"crc32", crc32_text(save_->crc32)},
                                                              {"md5", save_->md5},
                                                              {"sha1", save_->sha1},
                                                              {"sha256", save_->sha256}}
                                                : QJsonValue());
    // Named after the game, not the folder: "NAME (2)" still holds NAME.json.
    ending.reportFile = ending.placed.folder + QLatin1Char('/') + name_ + QStringLiteral(".json");
    ending.reportWritten = write_report_file(ending.reportFile, report, &ending.reportNameTooLong);

    // The paths below are the final ones, which hold only once both files have been moved.
    if (emulator_ && save_ && ending.placed.ok()) {
        EmulatorExport request;
        request.target = *emulator_;
        request.save = ending.placed.folder + QLatin1Char('/') + saveName();
        request.rom = ending.placed.folder + QLatin1Char('/') + romName();
        request.folder = ending.placed.folder;
        ending.emulator = export_emulator_save(request);
    }
    return ending;
}
