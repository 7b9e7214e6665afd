#include "cli/commands.h"

#include "cart/cartridge_header.h"
#include "cart/save_fit.h"
#include "cart/size_limits.h"
#include "cli/cartridge_probe.h"
#include "cli/file_checks.h"
#include "cli/hex_text.h"
#include "cli/job_run.h"
#include "device/bus.h"
#include "jobs/image_digest.h"
#include "jobs/outcome_texts.h"
#include "jobs/save_vault.h"
#include "jobs/write_doubts.h"
#include "jobs/write_ram_thread.h"
#include "text/printable_text.h"

namespace {

// Why the header says this save must not be written; empty when it fits.
QString reason_not_to_write(DeviceSession &session, const QString &file, qint64 fileSize, const QString &shownFile,
                            CartHeader &header)
{
    const bool read = read_cartridge_header(session, header);
    const QString code = hex_text(header.bytes.saveTypeCode, 2);
    const QString game = vault_game_of(file);
    switch (first_save_doubt(header, read, fileSize, game)) {
    case SaveDoubt::None:
        return QString();
    case SaveDoubt::UnreadHeader:
        return QStringLiteral("The cartridge header could not be read from the device.");
    case SaveDoubt::NoRomSize:
        return QStringLiteral("The cartridge header states no ROM size (code %1): is the slot empty?")
            .arg(hex_text(header.bytes.romSizeCode, 2));
    case SaveDoubt::Eeprom:
        return QStringLiteral("The cartridge saves to EEPROM (%1 bytes, save type code %2): only SRAM saves "
                              "can be written.")
            .arg(header.game.ramBytes)
            .arg(code);
    case SaveDoubt::NoSave:
        return QStringLiteral("The cartridge header declares no save memory (save type code %1).").arg(code);
    case SaveDoubt::OtherGame:
        return QStringLiteral("%1 was kept in the save vault for %2, but the cartridge in the slot is %3, a "
                              "different game or version: it may not read this save, or may damage it.")
            .arg(shownFile, printable_file_name(game), vault_game_name(header.bytes));
    case SaveDoubt::TooLarge:
        break;
    }
    return QStringLiteral("%1 holds %2 bytes, more than the %3 bytes of SRAM the header declares: the rest "
                          "would wrap around and overwrite the start of the save.")
        .arg(shownFile)
        .arg(fileSize)
        .arg(header.game.ramBytes);
}

// Looks at the cartridge before anything is written to it or beside the file.
ExitStatus check_cartridge_takes(const QString &file, qint64 fileSize, bool force, CommandDevice &device,
                                 CartHeader &header, TerminalConsole &console)
{
    ExitStatus status = device.open();
    if (status == EXIT_OK)
        status = check_off_device(device.session(), file, FileRole::Input, console);
    if (status != EXIT_OK)
        return status;
    const QString shownFile = printable_file_name(file);
    const QString reason = reason_not_to_write(device.session(), file, fileSize, shownFile, header);
    if (reason.isEmpty())
        return EXIT_OK;
    if (force) {
        console.note(reason + QStringLiteral(" Writing anyway (--force)."));
        return EXIT_OK;
    }
    console.problem(reason + QStringLiteral(" Give --force to write anyway."));
    console.problem(untouched_text(JobKind::SaveWrite));
    return EXIT_FAILED;
}

}  // namespace

ExitStatus run_write_save(const CliOptions &options, TerminalConsole &console)
{
    qint64 fileSize = 0;
    ExitStatus status = check_input_file(options.file, fileSize, console);
    if (status != EXIT_OK)
        return status;
    const QString shownFile = printable_file_name(options.file);
    if (!save_size_fits(fileSize)) {
        console.problem(QStringLiteral("%1 holds %2 bytes: a save must hold 1 to 65536 bytes, or whole "
                                       "64 KiB banks up to %3 bytes.")
                            .arg(shownFile)
                            .arg(fileSize)
                            .arg(LARGEST_SAVE_BYTES));
        return EXIT_FAILED;
    }
    // Held from the header check to the end, so that nothing comes between
    // the check, the backup and the write.
    CommandDevice device(console);
    CartHeader header;
    status = check_cartridge_takes(options.file, fileSize, options.force, device, header, console);
    if (status != EXIT_OK)
        return status;

    console.note(QStringLiteral("Writing %1 bytes of %2 to the SRAM").arg(fileSize).arg(shownFile));
    WriteRamRequest request;
    request.fileName = options.file;
    request.verify = options.verify;
    request.fileSize = int(fileSize);
    request.session = &device.session();
    if (options.backup) {
        // The job keeps the current save in the vault, synced, before its first write.
        request.backupSize = backup_size(header, int(fileSize));
        request.backupGame = vault_game_name(header.bytes);
    }
    WriteRamThread job;
    const FinishedJob finished = JobRun(console,
                                        options.backup ? QStringLiteral("Backing up") : QStringLiteral("Writing"),
                                        QStringLiteral("Writing"))
                                     .run(job, request);
    if (!finished.result.backupFile.isEmpty())
        console.result(QStringLiteral("Backup: %1").arg(printable_file_name(finished.result.backupFile)));
    if (!finished.clean()) {
        const bool inBackup = options.backup && finished.result.backupFile.isEmpty();
        const ExitStatus failed = failed_job_status(finished,
                                                    inBackup ? QStringLiteral("The backup")
                                                             : QStringLiteral("Writing the save"),
                                                    console);
        // Unless the job's closing lines have said so already.
        if (finished.result.phase == JobPhase::Preparing && finished.result.closingLines.isEmpty())
            console.problem(untouched_text(JobKind::SaveWrite));
        return failed;
    }
    console.result(QStringLiteral("Written: %1 bytes%2")
                       .arg(fileSize)
                       .arg(options.verify ? QStringLiteral(", verified") : QStringLiteral(", not verified")));
    return EXIT_OK;
}
