// "Back up cartridge": the folder asked for, the cartridge's two reads run
// one after the other through the shared BackupRun, and at the end the
// folder with every file in it, or what is missing and why.
#include "ui/workbench_controller.h"

#include <QDir>
#include <QFileInfo>

#include "cart/cartridge_header.h"
#include "cart/header_standing.h"
#include "dat/dat_folder.h"
#include "dat/dat_match_text.h"
#include "jobs/backup_run.h"
#include "jobs/image_digest.h"
#include "jobs/outcome_texts.h"
#include "jobs/read_ram_thread.h"
#include "jobs/read_rom_thread.h"
#include "text/printable_text.h"
#include "ui/workbench_view.h"

namespace {

// Separators are made native first, so on Windows C:/dumps/a goes on to printable_file_name as
// C:\dumps\a.
QString shown(const QString &path)
{
    return printable_file_name(QDir::toNativeSeparators(path));
}

}  // namespace

// Returns as soon as the ROM read has started. The rest runs from finishRun, which passes each
// job's ending to continueBackup while backup is set. Every exit after the device is taken and
// before the job starts must release the device.
void WorkbenchController::backUp()
{
    CartHeader header;
    bool headerRead = false;
    // On false the reason is already shown and the device already let go, so a plain return is
    // enough.
    if (!takeHandOverDevice(&header, &headerRead))
        return;
    // headerRead is tested first, so a header that did not arrive whole is never judged; both
    // cases end with the same message.
    if (!headerRead || judge_slot_header(header, false) != SlotHeader::Game) {
        view.info(tr("The cartridge header states no ROM size: is the slot empty? Nothing was backed up."));
        return releaseHandOverDevice();
    }
    // The dialog starts in the backup folder, made for it when it is not there yet.
    const QString start = default_backup_folder();
    // With no default folder, nothing is created and the dialog is given an empty start path.
    if (!start.isEmpty())
        QDir().mkpath(start);
    const QString dir = view.chooseFolder(tr("Back up cartridge to..."), start);
    if (dir.isEmpty())
        return releaseHandOverDevice();
    ReportDevice device;
    if (!read_report_device(*handOverDevice, header, device)) {
        view.info(outcome_text(JobOutcome::DeviceLost));
        return releaseHandOverDevice();
    }
    backupDats = std::make_unique<DatIndex>();
    QStringList errors;
    load_installed_dats(*backupDats, errors);
    for (const QString &error : errors)
        view.showLiteral(dat_skipped_line(error));
    backup = std::make_unique<BackupRun>(dir, header, device, *backupDats);
    // backup must be cleared on this way out: finishRun takes a non-null backup as a backup under
    // way and would send the next ordinary job's ending to continueBackup.
    if (!backup->staged()) {
        view.info(tr("The folder %1 could not be made or written.").arg(shown(dir)));
        backup.reset();
        return releaseHandOverDevice();
    }
    view.info(tr("Backing up, 1 of 2: the ROM"));
    startJob(readRomThread, backup->romRequest());
}

// finishRun's err does not get here: success is judged from the job's own result, read only after
// its thread has returned.
void WorkbenchController::continueBackup(QThread *ended)
{
    if (ended)
        ended->wait();
    if (ended == readRomThread) {
        // A stop request ends the backup even when the result says success.
        if (!readRomThread->result().success() || readRomThread->stopRequested()) {
            view.info(tr(">Operation failure."));
            view.info(tr("Nothing was backed up: no folder was made."));
            backup.reset();
            view.info(QStringLiteral("<hr><br>"));
            return releaseHandOverDevice();
        }
        backup->romRead(readRomThread->result());
        if (backup->hasSave()) {
            view.info(tr("Backing up, 2 of 2: the save"));
            // The device stays held between the two reads. startJob makes readRamThread the
            // started job, so its ending comes back here and takes the other branch.
            return startJob(readRamThread, backup->saveRequest());
        }
    } else if (ended == readRamThread) {
        // A failed or stopped save read does not discard the ROM: both facts go to the run, and
        // the backup still finishes.
        backup->saveRead(readRamThread->result(), readRamThread->stopRequested());
    }
    endBackup();
}

void WorkbenchController::endBackup()
{
    const BackupEnding ending = backup->finish();
    // Moving empties the member, so later jobs end the ordinary way, while ran keeps the names and
    // results for the lines below.
    const std::unique_ptr<BackupRun> ran = std::move(backup);
    if (ending.placed.folder.isEmpty()) {
        view.info(tr("No folder for %1 could be made in %2: nothing was backed up.")
                      .arg(printable_file_name(ran->name()), shown(ran->dir())));
    } else {
        view.showLiteral(tr("Backup: %1").arg(shown(ending.placed.folder)));
        // With copy 2, for example, the line names dir/name as the folder already there and
        // placed.folder as the one used.
        if (ending.placed.copy > 1)
            view.showLiteral(tr("%1 already exists: this backup is in %2.")
                                 .arg(shown(ran->dir() + QLatin1Char('/') + ran->name()), shown(ending.placed.folder)));
        view.showLiteral(printable_file_name(ran->romName()));
        for (const QString &line : dump_digest_lines(ran->rom()))
            view.showLiteral(line);
        // With no DAT loaded there is nothing to match against, so no line is shown.
        if (backupDats->datCount() > 0)
            view.showLiteral(dat_match_line(ran->match()));
        if (ran->save()) {
            view.showLiteral(printable_file_name(ran->saveName()));
            for (const QString &line : save_digest_lines(*ran->save()))
                view.showLiteral(line);
        }
        if (!ending.placed.failedFile.isEmpty())
            view.info(tr("%1 could not be moved into the backup's folder.").arg(shown(ending.placed.failedFile)));
        if (!ending.reportWritten)
            view.info(tr("The report could not be written to %1.").arg(shown(ending.reportFile)));
    }
    switch (ending.missingSave) {
    case MissingSave::None:
        break;
    case MissingSave::Eeprom:
        view.info(tr("The save is not in the backup: the cartridge saves to EEPROM, which cannot be read. The ROM "
                     "and the report are."));
        break;
    case MissingSave::Unstable:
        view.info(tr("The save is not in the backup: it read differently between its reads. The ROM and the "
                     "report are."));
        break;
    case MissingSave::Stopped:
        view.info(tr("The save is not in the backup: you stopped its read. The ROM and the report are."));
        break;
    case MissingSave::Failed:
        view.info(tr("The save is not in the backup: its read failed. The ROM and the report are."));
        break;
    }
    // The verdict covers the whole backup, not just the last read.
    view.info(ending.complete() ? tr(">Success!") : tr(">Operation failure."));
    if (!ending.placed.folder.isEmpty())
        view.showBackupFolder(ending.placed.folder);
    view.info(QStringLiteral("<hr><br>"));
    // Released only now, after the match line has been shown.
    backupDats.reset();
    releaseHandOverDevice();
}
