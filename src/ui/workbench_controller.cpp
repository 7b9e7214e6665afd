// The workbench's jobs: their creation, a run's start and its stop, what
// its ending means, and the page's end, which must not pull a running job
// from under its thread.
#include "workbench_controller.h"

#include <QTimer>
#include <utility>

#include "image_digest.h"
#include "job_result.h"
#include "read_ram_thread.h"
#include "read_rom_thread.h"
#include "workbench_view.h"
#include "write_flash_thread.h"
#include "write_ram_thread.h"

namespace {

// Cancels again until the job ends: one that had only just started clears
// its flag on entry, and a single request would be lost.
template <class Job>
void stop_and_delete(Job *job)
{
    while (!job->wait(50))
        job->canceled();
    delete job;
}

} // namespace

// Without a parent: the controller's end waits for a running job before it
// deletes them, which the object tree would not.
WorkbenchController::WorkbenchController(WorkbenchView &view, QObject *parent)
    : QObject(parent), readRomThread(new ReadROMThread(nullptr)), readRamThread(new ReadRamThread(nullptr)),
      writeRamThread(new WriteRamThread(nullptr)), writeFlashThread(new WriteFlashThread(nullptr)), view(view),
      stopTimer(new QTimer(this))
{
    readRomThread->lookUpDats = true;
    connect(stopTimer, &QTimer::timeout, this, [this] { keepCancelling(); });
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
    // Asked again until the thread returns: a job that had only just started
    // clears its flag on entry, and a single request would be lost.
    if (!stopTimer->isActive())
        stopTimer->start(50);
    keepCancelling();
}

void WorkbenchController::keepCancelling()
{
    if (!jobRunning()) {
        stopTimer->stop();
        return;
    }
    readRomThread->canceled();
    readRamThread->canceled();
    writeRamThread->canceled();
    writeFlashThread->canceled();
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

void WorkbenchController::startJob(QThread *job)
{
    // The previous run's last report can arrive before its thread has
    // returned; QThread::start would then do nothing, and two runs must
    // never share the device link anyway.
    waitForJobs();
    view.enterBusyState();
    startedJob = job;
    job->start(QThread::NormalPriority);
}

void WorkbenchController::finishRun(int err)
{
    QThread *ended = std::exchange(startedJob, nullptr);
    // The run is over: nothing is left to stop.
    stopTimer->stop();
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
              << oversized_dump_line(readRomThread->fileName, digest);
        lines.removeAll(QString());
    }
    else if (job == readRamThread && readRamThread->result().digest)
        lines << save_digest_lines(*readRamThread->result().digest);
    for (const QString &line : lines)
        view.showLiteral(line);
}
