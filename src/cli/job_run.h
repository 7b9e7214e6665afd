#pragma once
// Runs one transfer job as the workbench does: members set by the caller,
// signals connected, thread started, an event loop until its final error(int),
// then the thread is waited for. A stop request (Ctrl-C, SIGTERM, SIGHUP)
// reaches the job's canceled().

#include <QEventLoop>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include "console.h"
#include "interrupt.h"

struct JobOutcome {
    bool success = false;
    bool interrupted = false;       // a stop request came before or during the run
    bool noDevice = false;
    QStringList mismatchOffsets;    // from the job's verification lines
    QString lastLine;

    // Succeeded with nothing differing: a job may log a verification
    // mismatch and still end in success.
    // Nor is a run under a stop request clean, even when the job was too short
    // to notice it.
    bool clean() const { return success && !interrupted && mismatchOffsets.isEmpty(); }
};

class JobRun : public QObject
{
    Q_OBJECT
public:
    JobRun(Console &console, const QString &firstPhase);

    template <typename Job>
    JobOutcome run(Job &job)
    {
        // A request that came before this job (between two jobs) stops it before it starts.
        if (interrupt_requested()) {
            onInterrupt();
            return outcome_;
        }
        connect(&job, &Job::log, this, &JobRun::onLog);
        connect(&job, &Job::set_progress, this, &JobRun::onProgress);
        connect(&job, &Job::error, this, &JobRun::onError);
        // The job clears its stop flag as it starts, so a request is passed
        // on again at every sign of life until the job has ended.
        QTimer poll;
        auto passOn = [this, &job] {
            if (interrupt_requested()) {
                onInterrupt();
                job.canceled();
            }
        };
        connect(&poll, &QTimer::timeout, this, passOn);
        connect(&job, &Job::set_progress, this, passOn);
        connect(&job, &Job::log, this, passOn);
        poll.start(kInterruptPollMs);
        job.start();
        loop_.exec();
        job.wait();
        // A job too short to be stopped (a read within one bank) still ran
        // under a request: the command must not go on as if nothing came.
        if (interrupt_requested())
            onInterrupt();
        return outcome_;
    }

private slots:
    void onLog(const QString &line);
    void onProgress(int ile, int max);
    void onError(int err);
    void onInterrupt();

private:
    static constexpr int kInterruptPollMs = 50;

    Console &console_;
    QEventLoop loop_;
    JobOutcome outcome_;
};
