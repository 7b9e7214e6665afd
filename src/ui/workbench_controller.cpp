// The workbench's jobs: their creation, a run's stop, what its ending means,
// and the page's end, which must not pull a running job from under its
// thread.
#include "ui/workbench_controller.h"

#include <utility>

#include "dat/dat_index.h"
#include "jobs/backup_run.h"
#include "jobs/image_digest.h"
#include "jobs/job_result.h"
#include "jobs/read_ram_thread.h"
#include "jobs/read_rom_thread.h"
#include "jobs/write_flash_thread.h"
#include "jobs/write_ram_thread.h"
#include "ui/workbench_view.h"

namespace {

// A stop reaches the run however early it comes.
void stop_and_delete(JobThread *job)
{
    job->canceled();
    job->wait();
    delete job;
}

}  // namespace

// Without a parent: the controller's end waits for a running job before it
// deletes them, which the object tree would not.
WorkbenchController::WorkbenchController(WorkbenchView &view, QObject *parent)
    : QObject(parent), readRomThread(new ReadROMThread(nullptr)), readRamThread(new ReadRamThread(nullptr)),
      writeRamThread(new WriteRamThread(nullptr)), writeFlashThread(new WriteFlashThread(nullptr)), view(view)
{
}

WorkbenchController::~WorkbenchController()
{
    stop_and_delete(readRomThread);
    stop_and_delete(readRamThread);
    stop_and_delete(writeRamThread);
    stop_and_delete(writeFlashThread);
}

QList<QThread *> WorkbenchController::jobs() const
{
    return {readRomThread, readRamThread, writeRamThread, writeFlashThread};
}

bool WorkbenchController::jobRunning() const
{
    for (QThread *job : jobs())
        if (job->isRunning())
            return true;
    return false;
}

bool WorkbenchController::jobWritesCartridge() const
{
    return writeFlashThread->isRunning() || writeRamThread->isRunning();
}

void WorkbenchController::stopJob()
{
    for (JobThread *job :
         std::initializer_list<JobThread *>{readRomThread, readRamThread, writeRamThread, writeFlashThread})
        job->canceled();
}

void WorkbenchController::stopWaitingForErase()
{
    writeFlashThread->stopWaiting();
}

void WorkbenchController::waitForJobs()
{
    for (QThread *job : jobs())
        job->wait();
}

void WorkbenchController::finishRun(int err)
{
    QThread *ended = std::exchange(startedJob, nullptr);
    if (backup)
        return continueBackup(ended);
    if (err == 0) {
        view.info(tr(">Operation failure."));
        if (ended)
            showClosingLines(ended);
    } else if (err == 1) {
        if (ended)
            showVerification(ended);
        view.info(tr(">Success!"));
    }
    view.info(QStringLiteral("<hr><br>"));

    if (ended)
        ended->wait();
    releaseHandOverDevice();
}

void WorkbenchController::showClosingLines(QThread *job)
{
    // Read once its thread has returned, as showVerification does.
    job->wait();
    // They name the user's files: shown as they stand.
    for (const QString &line : qobject_cast<JobThread *>(job)->result().closingLines)
        view.showLiteral(line);
}

void WorkbenchController::showVerification(QThread *job)
{
    // The job's last report comes just before its thread returns; its result
    // is read once it has.
    job->wait();
    QStringList lines;
    if (job == readRomThread && readRomThread->result().digest) {
        const ImageDigestResult &digest = *readRomThread->result().digest;
        lines << dump_digest_lines(digest) << readRomThread->datLines()
              << oversized_dump_line(readRomThread->result().writtenFile, digest);
        lines.removeAll(QString());
    } else if (job == readRamThread && readRamThread->result().digest)
        lines << save_digest_lines(*readRamThread->result().digest);
    for (const QString &line : lines)
        view.showLiteral(line);
}
