#include "commands.h"

#include "bus.h"
#include "cartridge_probe.h"
#include "device_lock.h"
#include "dump_digest.h"
#include "file_checks.h"
#include "game_header.h"
#include "job_run.h"
#include "read_ram_thread.h"
#include "write_ram_thread.h"

namespace {

constexpr qint64 kMaxSave = 256LL * BANK_SIZE;

// Reads the cartridge's current save, fileSize bytes of it, into a new file
// beside file; the backup's path, or empty with the reason shown.
QString back_up_save(const QString &file, int fileSize, const DeviceLock &device, Console &console,
                     ExitStatus &status)
{
    const QString backup = backup_path_for(file, QDateTime::currentDateTime());
    console.note(QStringLiteral("Backing up the current save to %1").arg(backup));
    ReadRamThread job;
    job.fileName = backup;
    job.saveSize = fileSize;
    job.saveType = RAM_SRAM;
    job.keepIncomplete = false;
    job.heldDevice = &device;
    // The job syncs the backup to the disk (file and directory) before it
    // ends, so it is safe there before the first byte goes to the cartridge.
    const FinishedJob finished = JobRun(console, QStringLiteral("backing up")).run(job);
    DumpDigest digest;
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
    if (fileSize == 0 || fileSize > kMaxSave || (fileSize > BANK_SIZE && fileSize % BANK_SIZE != 0)) {
        console.problem(QStringLiteral("%1 holds %2 bytes: a save must hold 1 to 65536 bytes, or whole "
                                       "64 KiB banks up to %3 bytes.")
                            .arg(options.file)
                            .arg(fileSize)
                            .arg(kMaxSave));
        return EXIT_FAILED;
    }

    // Held from here to the end, so that nothing comes between the backup and the write.
    DeviceLock device;
    status = open_device(console, device);
    if (status != EXIT_OK)
        return status;
    if (options.backup) {
        const QString backup = back_up_save(options.file, int(fileSize), device, console, status);
        if (status != EXIT_OK)
            return status;
        console.result(QStringLiteral("Backup: %1").arg(backup));
    }

    console.note(QStringLiteral("Writing %1 bytes of %2 to the SRAM").arg(fileSize).arg(options.file));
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
