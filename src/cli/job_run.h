#pragma once
// Runs one transfer job as the workbench does: the caller's request given to
// it, signals connected, thread started, an event loop until its final
// error(int), then the thread is waited for. A stop request (Ctrl-C, SIGTERM,
// SIGHUP) stops the request's token, a second one stops it now (stopWaiting()).
// What the run came to is the job's own result, never read from its log lines.

#include <QEventLoop>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include "cli/interrupt.h"
#include "cli/terminal_console.h"
#include "jobs/job_result.h"
#include "jobs/job_thread.h"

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
    JobRun(TerminalConsole &console, const QString &firstPhase, const QString &transferPhase = QString());

    template <typename Job, typename Request>
    FinishedJob run(Job &job, const Request &request)
    {
        // A request that came before this job (during the command's own
        // checks) stops it before it touches anything: the job says, in its
        // own words, what that leaves.
        if (interrupt_requested()) {
            finished_.interrupted = true;
            pass_request(request.stop);
        }
        connect(&job, &Job::log, this, &JobRun::onLog);
        connect(&job, &Job::set_progress, this, &JobRun::onProgress);
        connect(&job, &Job::phase_started, this, &JobRun::onPhase);
        connect(&job, &Job::pass_started, this, &JobRun::onPass);
        connect(&job, &Job::error, this, &JobRun::onError);
        // The handlers only note a request; it reaches the run's token at the
        // next poll, or at once on the job's own thread at its next sign of
        // life, so that it lands in the step it came in (a save's backup, not
        // its write). The token keeps it for the rest of the run.
        const StopToken stop = request.stop;
        auto passOn = [stop] { pass_request(stop); };
        auto noteAndPassOn = [this, passOn] {
            if (interrupt_requested())
                onInterrupt();
            passOn();
        };
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, noteAndPassOn);
        connect(&job, &Job::set_progress, this, noteAndPassOn);
        connect(&job, &Job::log, this, noteAndPassOn);
        connect(&job, &Job::set_progress, &job, passOn, Qt::DirectConnection);
        connect(&job, &Job::log, &job, passOn, Qt::DirectConnection);
        poll.start(kInterruptPollMs);
        job.start(request);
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
    // What the handlers noted, into the run's token.
    static void pass_request(const StopToken &stop)
    {
        if (interrupt_repeated())
            stop.stopNow();
        else if (interrupt_requested())
            stop.stop();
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

    TerminalConsole &console_;
    QString transferPhase_;
    JobPhase phase_ = JobPhase::Preparing;
    QEventLoop loop_;
    FinishedJob finished_;
};
