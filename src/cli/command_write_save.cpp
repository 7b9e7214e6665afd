#include "commands.h"

#include "bus.h"
#include "cartridge_header.h"
#include "cartridge_probe.h"
#include "device_lock.h"
#include "escaped_text.h"
#include "image_digest.h"
#include "file_checks.h"
#include "hex_text.h"
#include "job_run.h"
#include "read_ram_thread.h"
#include "write_ram_thread.h"

namespace {

constexpr qint64 kMaxSave = 256LL * BANK_SIZE;

// Why the header says this save must not be written; empty when it fits.
QString reason_not_to_write(qint64 fileSize, const QString &shownFile)
{
    CartHeader header;
    if (!read_cartridge_header(header))
        return QStringLiteral("The cartridge header could not be read from the device.");
    if (header.game.romBytes == 0)
        return QStringLiteral("The cartridge header states no ROM size (code %1): is the slot empty?")
            .arg(hex_text(header.bytes.romSizeCode, 2));
    const QString code = hex_text(header.bytes.saveTypeCode, 2);
    if (header.game.ramKind == RAM_EEPROM)
        return QStringLiteral("The cartridge saves to EEPROM (%1 bytes, save type code %2): only SRAM saves "
                              "can be written.")
            .arg(header.game.ramBytes)
            .arg(code);
    if (header.game.ramKind != RAM_SRAM || header.game.ramBytes == 0)
        return QStringLiteral("The cartridge header declares no save memory (save type code %1).").arg(code);
    if (fileSize > header.game.ramBytes)
        return QStringLiteral("%1 holds %2 bytes, more than the %3 bytes of SRAM the header declares: the rest "
                              "would wrap around and overwrite the start of the save.")
            .arg(shownFile)
            .arg(fileSize)
            .arg(header.game.ramBytes);
    return QString();
}

// Looks at the cartridge before anything is written to it or beside the file.
ExitStatus check_cartridge_takes(qint64 fileSize, const QString &shownFile, bool force, DeviceLock &device,
                                 Console &console)
{
    const ExitStatus opened = open_device(console, device);
    if (opened != EXIT_OK)
        return opened;
    const QString reason = reason_not_to_write(fileSize, shownFile);
    if (reason.isEmpty())
        return EXIT_OK;
    if (force) {
        console.note(reason + QStringLiteral(" Writing anyway (--force)."));
        return EXIT_OK;
    }
    console.problem(reason + QStringLiteral(" Give --force to write anyway."));
    console.problem(QStringLiteral("Nothing was written to the cartridge."));
    return EXIT_FAILED;
}

// Reads the cartridge's current save, fileSize bytes of it, into a new file
// beside file; the backup's path, or empty with the reason shown.
QString back_up_save(const QString &file, int fileSize, const DeviceLock &device, Console &console,
                     ExitStatus &status)
{
    const QString backup = backup_path_for(file, QDateTime::currentDateTime());
    console.note(QStringLiteral("Backing up the current save to %1").arg(shown_file_name(backup)));
    ReadRamThread job;
    job.fileName = backup;
    job.saveSize = fileSize;
    job.saveType = RAM_SRAM;
    job.keepIncomplete = false;
    job.shownName = shown_file_name;
    job.heldDevice = &device;
    // The job syncs the backup to the disk (file and directory) before it
    // ends, so it is safe there before the first byte goes to the cartridge.
    const FinishedJob finished = JobRun(console, QStringLiteral("backing up")).run(job);
    ImageDigestResult digest;
    if (!finished.clean()) {
        status = failed_job_status(finished, QStringLiteral("The backup"), console);
    } else if (!digest_output_file(backup, fileSize, console, digest)) {
        status = EXIT_FAILED;
    } else {
        status = EXIT_OK;
        return backup;
    }
    console.problem(QStringLiteral("Nothing was written to the cartridge."));
    return QString();
}

} // namespace

ExitStatus run_write_save(const CliOptions &options, Console &console)
{
    qint64 fileSize = 0;
    ExitStatus status = check_input_file(options.file, fileSize, console);
    if (status != EXIT_OK)
        return status;
    const QString shownFile = shown_file_name(options.file);
    if (fileSize == 0 || fileSize > kMaxSave || (fileSize > BANK_SIZE && fileSize % BANK_SIZE != 0)) {
        console.problem(QStringLiteral("%1 holds %2 bytes: a save must hold 1 to 65536 bytes, or whole "
                                       "64 KiB banks up to %3 bytes.")
                            .arg(shownFile)
                            .arg(fileSize)
                            .arg(kMaxSave));
        return EXIT_FAILED;
    }
    // Held from the header check to the end, so that nothing comes between
    // the check, the backup and the write.
    DeviceLock device;
    status = check_cartridge_takes(fileSize, shownFile, options.force, device, console);
    if (status != EXIT_OK)
        return status;
    if (options.backup) {
        const QString backup = back_up_save(options.file, int(fileSize), device, console, status);
        if (status != EXIT_OK)
            return status;
        console.result(QStringLiteral("Backup: %1").arg(shown_file_name(backup)));
    }

    console.note(QStringLiteral("Writing %1 bytes of %2 to the SRAM").arg(fileSize).arg(shownFile));
    WriteRamThread job;
    job.fileName = options.file;
    job.verify = options.verify;
    job.fileSize = int(fileSize);
    job.heldDevice = &device;
    const FinishedJob finished = JobRun(console, QStringLiteral("writing")).run(job);
    if (!finished.clean())
        return failed_job_status(finished, QStringLiteral("Writing the save"), console);
    console.result(QStringLiteral("Written: %1 bytes%2")
                       .arg(fileSize)
                       .arg(options.verify ? QStringLiteral(", verified") : QStringLiteral(", not verified")));
    return EXIT_OK;
}
