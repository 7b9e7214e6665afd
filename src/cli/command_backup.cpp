#include "commands.h"

#include <QFileInfo>
#include <QJsonDocument>

#include <optional>

#include "backup_folder.h"
#include "cartridge_header.h"
#include "cartridge_probe.h"
#include "dat_lookup.h"
#include "dat_match_text.h"
#include "device_lock.h"
#include "emulator_save.h"
#include "file_checks.h"
#include "header_standing.h"
#include "hex_text.h"
#include "installed_dats.h"
#include "job_run.h"
#include "publisher_codes.h"
#include "read_ram_thread.h"
#include "read_rom_thread.h"
#include "run_report.h"
#include "save_vault.h"
#include "user_file_name.h"

namespace {

// The staged files' names; each takes the game's name in the backup's folder.
const QString kStagedRom = QStringLiteral("rom");
const QString kStagedSave = QStringLiteral("save");

QString shown(const QString &path)
{
    return printable_file_name(QDir::toNativeSeparators(path));
}

// What the cartridge holds beside its ROM, from its header.
enum class SaveMemory { None, Sram, Eeprom };

SaveMemory save_memory(const CartHeader &header)
{
    if (header.game.ramKind == RAM_EEPROM)
        return SaveMemory::Eeprom;
    return header.game.ramKind == RAM_SRAM && header.game.ramBytes > 0 ? SaveMemory::Sram : SaveMemory::None;
}

// Everything a backup gathers on its way, for its report, its folder and its summary.
struct Backup {
    QString dir;
    std::optional<EmulatorTarget> emulator;
    CartHeader header;
    DatIndex dats;
    RunReport report{QStringLiteral("backup")};
    QString name;
    QString romName;            // NAME.wsc or NAME.ws
    ImageDigestResult rom;
    DatMatch match;
    std::optional<JobResult> save;  // a save read whole
    QString missingSave;        // why the cartridge's save is not in the backup, or empty
    ExitStatus status = EXIT_OK;
};

// EXIT_USAGE, the reason shown, for a --for that names no emulator that looks beside the ROM.
ExitStatus parse_backup_arguments(const CliOptions &options, Console &console, Backup &backup)
{
    backup.dir = options.file.isEmpty() ? default_backup_folder() : options.file;
    if (backup.dir.isEmpty()) {
        console.problem(QStringLiteral("There is no documents folder to back up into: give DIR."));
        return EXIT_USAGE;
    }
    if (options.emulator.isEmpty())
        return EXIT_OK;
    EmulatorTarget target;
    if (!emulator_target_named(options.emulator, target) || target == EmulatorTarget::Raw) {
        console.problem(QStringLiteral("'%1' is not an emulator to back up for: give mednafen or ares.")
                            .arg(options.emulator));
        return EXIT_USAGE;
    }
    backup.emulator = target;
    return EXIT_OK;
}

// The device taken, the header read and judged, the report's device facts
// read; EXIT_OK, else the status with the reason shown.
ExitStatus open_cartridge(Console &console, DeviceLock &device, Backup &backup)
{
    ExitStatus status = open_device(console, device);
    if (status != EXIT_OK)
        return status;
    if (!read_cartridge_header(backup.header)) {
        console.problem(QStringLiteral("The cartridge header could not be read from the device."));
        return EXIT_FAILED;
    }
    const SlotHeader standing = judge_slot_header(backup.header, false);
    if (standing != SlotHeader::Game) {
        console.problem(standing == SlotHeader::AllZero
                            ? zero_header_message() + QStringLiteral(" dump --size reads it anyway.")
                            : QStringLiteral("The cartridge header states no ROM size (code %1): is the slot "
                                             "empty? dump --size reads it anyway.")
                                  .arg(hex_text(backup.header.bytes.romSizeCode, 2)));
        return EXIT_FAILED;
    }
    ReportDevice facts;
    if (!read_report_device(console, backup.header, facts))
        return EXIT_FAILED;
    backup.report.setDevice(facts);
    return check_off_device(backup.dir, FileRole::Output, console);
}

// The ROM, confirmed by a DAT or a second read, into the staging folder;
// EXIT_OK, else the status with what was (not) kept shown.
ExitStatus read_rom(Console &console, const DeviceLock &device, const BackupStaging &staging, Backup &backup)
{
    console.note(QStringLiteral("Dumping %1 bytes of ROM").arg(backup.header.game.romBytes));
    ReadROMThread job;
    ReadRomRequest request;
    request.fileName = staging.file(kStagedRom);
    request.dumpSize = backup.header.game.romBytes;
    request.heldDevice = &device;
    request.dats = &backup.dats;
    request.keepIncomplete = false;
    FinishedJob finished = JobRun(console, QStringLiteral("Dumping")).run(job, request);
    if (!finished.clean()) {
        // What the job kept (an unstable first read) was in the staging folder, which goes.
        finished.result.closingLines.clear();
        const ExitStatus status = failed_job_status(finished, QStringLiteral("The backup's ROM read"), console);
        console.problem(QStringLiteral("Nothing was backed up: no folder was made."));
        return status;
    }
    backup.rom = *finished.result.digest;
    backup.match = look_up_image(backup.dats, backup.rom);
    backup.name = backup_name(backup.match, backup.header.bytes);
    backup.romName = backup.name + rom_extension(backup.header);
    backup.report.addImage({backup.romName, backup.rom, &backup.dats, backup.match, std::nullopt,
                            CartridgeReads{finished.result.passes, finished.result.unstableBanks,
                                           finished.result.differences},
                            std::nullopt});
    return EXIT_OK;
}

// The save, read ten times, into the staging folder and the vault; when it
// could not be, why, and the status it gives the backup.
void read_save(Console &console, const DeviceLock &device, const BackupStaging &staging, Backup &backup)
{
    const SaveMemory memory = save_memory(backup.header);
    if (memory == SaveMemory::Eeprom) {
        backup.missingSave = QStringLiteral("the cartridge saves to EEPROM (%1 bytes), which cannot be read: only "
                                            "SRAM saves can")
                                 .arg(backup.header.game.ramBytes);
        backup.status = EXIT_FAILED;
    }
    if (memory != SaveMemory::Sram)
        return;
    console.note(QStringLiteral("Reading %1 bytes of SRAM").arg(backup.header.game.ramBytes));
    ReadRamThread job;
    ReadRamRequest request;
    request.fileName = staging.file(kStagedSave);
    request.saveSize = backup.header.game.ramBytes;
    request.saveType = RAM_SRAM;
    request.heldDevice = &device;
    request.keepIncomplete = false;
    request.vaultGame = vault_game_name(backup.header.bytes);
    FinishedJob finished = JobRun(console, QStringLiteral("Reading")).run(job, request);
    if (finished.clean()) {
        backup.save = finished.result;
        return;
    }
    finished.result.closingLines.clear();
    backup.status = failed_job_status(finished, QStringLiteral("The backup's save read"), console);
    backup.missingSave = finished.result.outcome == JobOutcome::Unstable
                             ? QStringLiteral("it read differently between its reads")
                         : finished.interrupted ? QStringLiteral("its read was interrupted")
                                                : QStringLiteral("its read failed");
}

// The save's part of the report: its file, size, passes and hashes; null
// when the backup holds no save.
QJsonValue save_json(const Backup &backup)
{
    if (!backup.save)
        return QJsonValue();
    const ImageDigestResult &digest = *backup.save->digest;
    return QJsonObject{{"file", backup.name + QStringLiteral(".sav")},
                       {"size", digest.size},
                       {"passes", backup.save->passes},
                       {"crc32", crc32_text(digest.crc32)},
                       {"md5", digest.md5},
                       {"sha1", digest.sha1},
                       {"sha256", digest.sha256}};
}

// The staged files moved into the backup's new folder, then the report
// written there (whole or not at all, as write_report does); the folder, or
// empty with the reason shown.
PlacedBackup place_files(Console &console, const BackupStaging &staging, Backup &backup)
{
    std::vector<BackupFile> files{{staging.file(kStagedRom), backup.romName}};
    if (backup.save)
        files.push_back({staging.file(kStagedSave), backup.name + QStringLiteral(".sav")});
    const PlacedBackup placed = place_backup(backup.dir, backup.name, files);
    if (placed.folder.isEmpty()) {
        console.problem(QStringLiteral("No folder for %1 could be made in %2: nothing was backed up.")
                            .arg(printable_file_name(backup.name), shown(backup.dir)));
        return placed;
    }
    if (!placed.failedFile.isEmpty()) {
        console.problem(QStringLiteral("%1 could not be moved into the backup's folder.").arg(shown(placed.failedFile)));
        backup.status = EXIT_FAILED;
    }
    QJsonObject report = backup.report.json();
    report.insert(QStringLiteral("save"), save_json(backup));
    if (!write_report(placed.folder + QLatin1Char('/') + backup.name + QStringLiteral(".json"), report, console))
        backup.status = EXIT_FAILED;
    return placed;
}

// Why the emulator's file was not made, for an ending that wrote nothing.
QString emulator_refusal(const EmulatorSaveResult &r)
{
    const QString emulator = QLatin1String(emulator_target_name(r.slot.target));
    switch (r.outcome) {
    case EmulatorSaveOutcome::DroppedPartDiffers:
        return QStringLiteral("%1 takes %2 bytes for this game, and the %3 bytes of the save past them are not all "
                              "one value: the game may keep data there (export-save --force drops them).")
            .arg(emulator)
            .arg(r.targetSize)
            .arg(r.droppedBytes);
    case EmulatorSaveOutcome::TooSmall:
        return QStringLiteral("%1 takes %2 bytes for this game; the save holds %3 (export-save --force pads it).")
            .arg(emulator)
            .arg(r.targetSize)
            .arg(r.sourceSize);
    default: return emulator_save_problem(r, shown);
    }
}

// The emulator's save beside the ROM in the backup's folder, or a line saying why not.
void make_emulator_file(Console &console, const QString &folder, const Backup &backup)
{
    if (!backup.emulator || !backup.save)
        return;
    EmulatorExport request;
    request.target = *backup.emulator;
    request.save = folder + QLatin1Char('/') + backup.name + QStringLiteral(".sav");
    request.rom = folder + QLatin1Char('/') + backup.romName;
    request.folder = folder;
    const EmulatorSaveResult result = export_emulator_save(request);
    const QString emulator = QLatin1String(emulator_target_name(*backup.emulator));
    ImageDigestResult digest;
    if (result.ok() && digest_file(result.target, digest))
        print_digest(QStringLiteral("%1 (for %2)").arg(printable_file_name(QFileInfo(result.target).fileName()),
                                                       emulator),
                     digest, console);
    else if (result.ok())
        console.problem(QStringLiteral("%1 could not be read back.").arg(shown(result.target)));
    else
        console.problem(QStringLiteral("No %1 file was made: %2 %3.sav is the save as read.")
                            .arg(emulator, emulator_refusal(result), printable_file_name(backup.name)));
}

// Each file of the backup with its size and hashes, the DAT's verdict, and
// what is missing and why.
void print_summary(Console &console, const PlacedBackup &placed, const Backup &backup)
{
    console.result(QStringLiteral("Backup: %1").arg(shown(placed.folder)));
    if (placed.copy > 1)
        console.result(QStringLiteral("%1 already exists: this backup is in %2.")
                           .arg(shown(backup.dir + QLatin1Char('/') + backup.name), shown(placed.folder)));
    print_digest(printable_file_name(backup.romName), backup.rom, console);
    console.result(QStringLiteral("Header checksum: %1").arg(verdict_text(backup.rom.verdict)));
    if (backup.dats.datCount() > 0)
        console.result(dat_match_line(backup.match));
    if (backup.save)
        print_digest(printable_file_name(backup.name + QStringLiteral(".sav")), *backup.save->digest, console);
    const QFileInfo report(placed.folder + QLatin1Char('/') + backup.name + QStringLiteral(".json"));
    if (report.exists()) {
        console.result(QStringLiteral("File:   %1").arg(printable_file_name(report.fileName())));
        console.result(QStringLiteral("Size:   %1 bytes").arg(report.size()));
    }
    if (!backup.missingSave.isEmpty())
        console.problem(QStringLiteral("The save is not in the backup: %1. The ROM and the report are.")
                            .arg(backup.missingSave));
}

} // namespace

ExitStatus run_backup(const CliOptions &options, Console &console)
{
    Backup backup;
    ExitStatus status = parse_backup_arguments(options, console, backup);
    if (status != EXIT_OK)
        return status;
    DeviceLock device;  // once taken, held until the backup has ended
    console.holdFirmwareLines();  // the job's own scan shows the FW line
    status = open_cartridge(console, device, backup);
    if (status != EXIT_OK)
        return status;
    load_dats_for_judging(backup.dats, console);
    const BackupStaging staging(backup.dir);
    if (!staging.ok()) {
        console.problem(QStringLiteral("The folder %1 could not be made or written.").arg(shown(backup.dir)));
        return EXIT_FAILED;
    }
    status = read_rom(console, device, staging, backup);
    if (status != EXIT_OK)
        return status;
    read_save(console, device, staging, backup);
    const PlacedBackup placed = place_files(console, staging, backup);
    if (placed.folder.isEmpty())
        return EXIT_FAILED;
    print_summary(console, placed, backup);
    if (placed.ok())
        make_emulator_file(console, placed.folder, backup);
    return backup.status;
}
