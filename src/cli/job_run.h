#pragma once
// Runs one transfer job as the workbench does: members set by the caller,
// signals connected, thread started, an event loop until its final error(int),
// then the thread is waited for. A stop request (Ctrl-C, SIGTERM, SIGHUP)
// reaches the job's canceled(), a second one its stopWaiting(). What the run
// came to is the job's own result, never read from its log lines.

#include <QEventLoop>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include "console.h"
#include "interrupt.h"
#include "job_result.h"

struct FinishedJob {
    JobResult result;
    bool interrupted = false;  // a stop request came before or during the run
    QString failureLine;       // the job's own message for its outcome (for -q)

    // A run under a stop request is not clean, even when the job was too
    // short to notice it.
    bool clean() const { return result.success() && !interrupted; }
};

class JobRun : public QObject
{
    Q_OBJECT
public:
    // firstPhase is shown until the job names its phases; transferPhase is the
    // name of its transfer phase (the flash job's "Flashing" follows "Erasing").
    JobRun(Console &console, const QString &firstPhase, const QString &transferPhase = QString());

    template <typename Job>
    FinishedJob run(Job &job)
    {
        // A request that came before this job (during the command's own
        // checks) stops it before it starts; what that leaves is said last.
        if (interrupt_requested()) {
            finished_.interrupted = true;
            finished_.result.outcome = JobOutcome::Cancelled;
            finished_.result.closingLines << QStringLiteral(
                "It was stopped before it began: nothing on the cartridge was changed and no file was written.");
            return finished_;
        }
        connect(&job, &Job::log, this, &JobRun::onLog);
        connect(&job, &Job::set_progress, this, &JobRun::onProgress);
        connect(&job, &Job::phase_started, this, &JobRun::onPhase);
        connect(&job, &Job::pass_started, this, &JobRun::onPass);
        connect(&job, &Job::error, this, &JobRun::onError);
        // The job clears its stop flag as it starts, so a request is passed
        // on again at every sign of life until the job has ended.
        QTimer poll;
        auto passOn = [this, &job] {
            if (interrupt_requested()) {
                onInterrupt();
                pass_request(job);
            }
        };
        connect(&poll, &QTimer::timeout, this, passOn);
        connect(&job, &Job::set_progress, this, passOn);
        connect(&job, &Job::log, this, passOn);
        // The passing on above runs later, in this thread: by then a job may
        // have gone from the step the request came in (a save's backup) to
        // the next (its write). So the job's own thread also takes the
        // request at once, at each sign of life (canceled() only sets a flag).
        auto stopAtOnce = [&job] {
            if (interrupt_requested())
                pass_request(job);
        };
        connect(&job, &Job::set_progress, &job, stopAtOnce, Qt::DirectConnection);
        connect(&job, &Job::log, &job, stopAtOnce, Qt::DirectConnection);
        poll.start(kInterruptPollMs);
        job.start();
        loop_.exec();
        job.wait();
        // A job too short to be stopped (a read within one bank) still ran
        // under a request: the command must not go on as if nothing came.
        if (interrupt_requested())
            onInterrupt();
        finished_.result = job.result();
        finished_.failureLine = job.message(finished_.result.outcome);
        // When quiet, the job's failure message is the one line worth showing.
        if (!finished_.clean() && !finished_.interrupted && console_.quiet() && !finished_.failureLine.isEmpty())
            console_.problem(finished_.failureLine);
        return finished_;
    }

private:
    template <typename Job>
    static void pass_request(Job &job)
    {
        if (interrupt_repeated())
            job.stopWaiting();
        else
            job.canceled();
    }

private slots:
    void onLog(const QString &line);
    void onProgress(int ile, int max);
    void onPhase(int phase);
    void onPass(const QString &label);
    void onError(int err);
    void onInterrupt();

private:
    static constexpr int kInterruptPollMs = 50;

    Console &console_;
    QString transferPhase_;
    JobPhase phase_ = JobPhase::Preparing;
    QEventLoop loop_;
    FinishedJob finished_;
};
