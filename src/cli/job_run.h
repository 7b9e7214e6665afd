#pragma once
// Runs one transfer job as the workbench does: members set by the caller,
// signals connected, thread started, an event loop until its final error(int),
// then the thread is waited for. Ctrl-C reaches the job's canceled(). What
// the run came to is the job's own result, never read from its log lines.

#include <QEventLoop>
#include <QObject>
#include <QStringList>

#include "console.h"
#include "job_result.h"
#include "sigint_watch.h"

struct FinishedJob {
    JobResult result;
    bool interrupted = false;  // Ctrl-C was pressed during the run
    QString failureLine;       // the job's own message for its outcome (for -q)

    bool clean() const { return result.success(); }
};

class JobRun : public QObject
{
    Q_OBJECT
public:
    // firstPhase is shown until the job names its phases; transferPhase is the
    // name of its transfer phase (the flash job's "flashing" follows "erasing").
    JobRun(Console &console, const QString &firstPhase, const QString &transferPhase = QString());

    template <typename Job>
    FinishedJob run(Job &job)
    {
        SigintWatch watch;
        // A Ctrl-C that came as the previous job ended stops this one before it starts.
        if (watch.takePending()) {
            onInterrupt();
            finished_.result.outcome = JobOutcome::Cancelled;
            return finished_;
        }
        connect(&job, &Job::log, this, &JobRun::onLog);
        connect(&job, &Job::set_progress, this, &JobRun::onProgress);
        connect(&job, &Job::phase_started, this, &JobRun::onPhase);
        connect(&job, &Job::error, this, &JobRun::onError);
        connect(&watch, &SigintWatch::interrupted, &job, &Job::canceled);
        connect(&watch, &SigintWatch::interrupted, this, &JobRun::onInterrupt);
        job.start();
        loop_.exec();
        job.wait();
        finished_.result = job.result();
        finished_.failureLine = job.message(finished_.result.outcome);
        // When quiet, the job's failure message is the one line worth showing.
        if (!finished_.clean() && !finished_.interrupted && console_.quiet() && !finished_.failureLine.isEmpty())
            console_.problem(finished_.failureLine);
        return finished_;
    }

private slots:
    void onLog(const QString &line);
    void onProgress(int ile, int max);
    void onPhase(int phase);
    void onError(int err);
    void onInterrupt();

private:
    Console &console_;
    QString transferPhase_;
    QEventLoop loop_;
    FinishedJob finished_;
};
