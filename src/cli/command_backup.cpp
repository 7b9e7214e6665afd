#include "cli/commands.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <optional>

#include "cart/cartridge_header.h"
#include "cart/header_standing.h"
#include "cli/cartridge_probe.h"
#include "cli/file_checks.h"
#include "cli/hex_text.h"
#include "cli/installed_dats.h"
#include "cli/job_run.h"
#include "cli/run_report.h"
#include "dat/dat_match_text.h"
#include "jobs/backup_run.h"
#include "jobs/emulator_save.h"
#include "text/printable_text.h"

namespace {

QString shown(const QString &path)
{
    return printable_file_name(QDir::toNativeSeparators(path));
}

// What the backup's arguments ask for.
struct BackupArguments {
    QString dir;
    std::optional<EmulatorTarget> emulator;
};

// EXIT_USAGE, the reason shown, for a --for that names no emulator that looks beside the ROM.
ExitStatus parse_backup_arguments(const CliOptions &options, TerminalConsole &console, BackupArguments &arguments)
{
    arguments.dir = options.file.isEmpty() ? default_backup_folder() : options.file;
    if (arguments.dir.isEmpty()) {
        console.problem(QStringLiteral("There is no documents folder to back up into: give DIR."));
        return EXIT_USAGE;
    }
    if (options.emulator.isEmpty())
        return EXIT_OK;
    EmulatorTarget target;
    if (!emulator_target_named(options.emulator, target) || target == EmulatorTarget::Raw) {
        console.problem(
            QStringLiteral("'%1' is not an emulator to back up for: give mednafen or ares.").arg(options.emulator));
        return EXIT_USAGE;
    }
    arguments.emulator = target;
    return EXIT_OK;
}

// The device taken, the header read and judged, the report's device facts
// read; EXIT_OK, else the status with the reason shown.
ExitStatus open_cartridge(TerminalConsole &console, CommandDevice &device, const QString &dir, CartHeader &header,
                          ReportDevice &facts)
{
    ExitStatus status = device.open();
    if (status != EXIT_OK)
        return status;
    if (!read_cartridge_header(device.session(), header)) {
        console.problem(QStringLiteral("The cartridge header could not be read from the device."));
        return EXIT_FAILED;
    }
    const SlotHeader standing = judge_slot_header(header, false);
    if (standing != SlotHeader::Game) {
        console.problem(standing == SlotHeader::AllZero
                            ? zero_header_message() + QStringLiteral(" dump --size reads it anyway.")
                            : QStringLiteral("The cartridge header states no ROM size (code %1): is the slot "
                                             "empty? dump --size reads it anyway.")
                                  .arg(hex_text(header.bytes.romSizeCode, 2)));
        return EXIT_FAILED;
    }
    if (!read_report_device(device.session(), console, header, facts))
        return EXIT_FAILED;
    return check_off_device(device.session(), dir, FileRole::Output, console);
}

// The ROM, confirmed by a DAT or a second read; EXIT_OK, else the status
// with what was (not) kept shown.
ExitStatus read_rom(TerminalConsole &console, CommandDevice &device, BackupRun &backup)
{
    console.note(QStringLiteral("Dumping %1 bytes of ROM").arg(backup.header().game.romBytes));
    ReadROMThread job;
    ReadRomRequest request = backup.romRequest();
    request.session = &device.session();
    FinishedJob finished = JobRun(console, QStringLiteral("Dumping")).run(job, request);
    if (!finished.clean()) {
        // What the job kept (an unstable first read) was in the staging folder, which goes.
        finished.result.closingLines.clear();
        const ExitStatus status = failed_job_status(finished, QStringLiteral("The backup's ROM read"), console);
        console.problem(QStringLiteral("Nothing was backed up: no folder was made."));
        return status;
    }
    backup.romRead(finished.result);
    return EXIT_OK;
}

// The save, read ten times and kept in the vault; when it could not be, the
// status it gives the backup (its reason shown).
ExitStatus read_save(TerminalConsole &console, CommandDevice &device, BackupRun &backup)
{
    if (!backup.hasSave())
        return backup.missingSave() == MissingSave::Eeprom ? EXIT_FAILED : EXIT_OK;
    console.note(QStringLiteral("Reading %1 bytes of SRAM").arg(backup.header().game.ramBytes));
    ReadRamThread job;
    ReadRamRequest request = backup.saveRequest();
    request.session = &device.session();
    FinishedJob finished = JobRun(console, QStringLiteral("Reading")).run(job, request);
    backup.saveRead(finished.result, finished.interrupted);
    if (finished.clean())
        return EXIT_OK;
    finished.result.closingLines.clear();
    return failed_job_status(finished, QStringLiteral("The backup's save read"), console);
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
    default:
        return emulator_save_problem(r, shown);
    }
}

// The emulator's file with its size and hashes, or a line saying why there is none.
void print_emulator_file(TerminalConsole &console, const EmulatorSaveResult &result, const BackupRun &backup)
{
    const QString emulator = QLatin1String(emulator_target_name(result.slot.target));
    ImageDigestResult digest;
    if (result.ok() && digest_file(result.target, digest))
        print_digest(
            QStringLiteral("%1 (for %2)").arg(printable_file_name(QFileInfo(result.target).fileName()), emulator),
            digest, console);
    else if (result.ok())
        console.problem(QStringLiteral("%1 could not be read back.").arg(shown(result.target)));
    else
        console.problem(QStringLiteral("No %1 file was made: %2 %3 is the save as read.")
                            .arg(emulator, emulator_refusal(result), printable_file_name(backup.saveName())));
}

// Why the save is not in the backup, for its last line; empty when it is.
QString missing_save_reason(MissingSave missing, const CartHeader &header)
{
    switch (missing) {
    case MissingSave::None:
        break;
    case MissingSave::Eeprom:
        return QStringLiteral("the cartridge saves to EEPROM (%1 bytes), which cannot be read: only SRAM saves can")
            .arg(header.game.ramBytes);
    case MissingSave::Unstable:
        return QStringLiteral("it read differently between its reads");
    case MissingSave::Stopped:
        return QStringLiteral("its read was interrupted");
    case MissingSave::Failed:
        return QStringLiteral("its read failed");
    }
    return QString();
}

// Each file of the backup with its size and hashes, the DAT's verdict, and
// what is missing and why; false when the folder or a file could not be made.
bool print_summary(TerminalConsole &console, const BackupEnding &ending, const BackupRun &backup, bool datsLoaded)
{
    if (ending.placed.folder.isEmpty()) {
        console.problem(QStringLiteral("No folder for %1 could be made in %2: nothing was backed up.")
                            .arg(printable_file_name(backup.name()), shown(backup.dir())));
        return false;
    }
    console.result(QStringLiteral("Backup: %1").arg(shown(ending.placed.folder)));
    if (ending.placed.copy > 1)
        console.result(QStringLiteral("%1 already exists: this backup is in %2.")
                           .arg(shown(backup.dir() + QLatin1Char('/') + backup.name()), shown(ending.placed.folder)));
    if (!ending.placed.failedFile.isEmpty())
        console.problem(
            QStringLiteral("%1 could not be moved into the backup's folder.").arg(shown(ending.placed.failedFile)));
    print_digest(printable_file_name(backup.romName()), backup.rom(), console);
    console.result(QStringLiteral("Header checksum: %1").arg(verdict_text(backup.rom().verdict)));
    if (datsLoaded)
        console.result(dat_match_line(backup.match()));
    if (backup.save())
        print_digest(printable_file_name(backup.saveName()), *backup.save(), console);
    if (ending.reportWritten) {
        console.result(QStringLiteral("File:   %1").arg(printable_file_name(QFileInfo(ending.reportFile).fileName())));
        console.result(QStringLiteral("Size:   %1 bytes").arg(QFileInfo(ending.reportFile).size()));
    } else {
        console.problem(report_not_written_line(shown(ending.reportFile), ending.reportNameTooLong));
    }
    if (ending.emulator)
        print_emulator_file(console, *ending.emulator, backup);
    return ending.placed.ok() && ending.reportWritten;
}

}  // namespace

ExitStatus run_backup(const CliOptions &options, TerminalConsole &console)
{
    BackupArguments arguments;
    ExitStatus status = parse_backup_arguments(options, console, arguments);
    if (status != EXIT_OK)
        return status;
    CommandDevice device(console);  // once taken, held until the backup has ended
    CartHeader header;
    ReportDevice facts;
    status = open_cartridge(console, device, arguments.dir, header, facts);
    if (status != EXIT_OK)
        return status;
    DatIndex dats;
    load_dats_for_judging(dats, console);
    BackupRun backup(arguments.dir, header, facts, dats, arguments.emulator);
    if (!backup.staged()) {
        console.problem(QStringLiteral("The folder %1 could not be made or written.").arg(shown(arguments.dir)));
        return EXIT_FAILED;
    }
    status = read_rom(console, device, backup);
    if (status != EXIT_OK)
        return status;
    status = read_save(console, device, backup);
    const BackupEnding ending = backup.finish();
    if (!print_summary(console, ending, backup, dats.datCount() > 0))
        return EXIT_FAILED;
    const QString missing = missing_save_reason(ending.missingSave, header);
    if (!missing.isEmpty())
        console.problem(QStringLiteral("The save is not in the backup: %1. The ROM and the report are.").arg(missing));
    return status;
}
