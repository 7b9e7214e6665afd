#pragma once
// Runs one transfer job as the workbench does: members set by the caller,
// signals connected, thread started, an event loop until its final error(int),
// then the thread is waited for. Ctrl-C reaches the job's canceled().

#include <QEventLoop>
#include <QObject>
#include <QStringList>

#include "console.h"
#include "sigint_watch.h"

struct JobOutcome {
    bool success = false;
    bool interrupted = false;       // Ctrl-C was pressed during the run
    bool noDevice = false;
    QStringList mismatchOffsets;    // from the job's verification lines
    QString lastLine;

    // Succeeded with nothing differing: a job may log a verification
    // mismatch and still end in success.
    bool clean() const { return success && mismatchOffsets.isEmpty(); }
};

class JobRun : public QObject
{
    Q_OBJECT
public:
    JobRun(Console &console, const QString &firstPhase);

    template <typename Job>
    JobOutcome run(Job &job)
    {
        SigintWatch watch;
        // A Ctrl-C that came as the previous job ended stops this one before it starts.
        if (watch.takePending()) {
            onInterrupt();
            return outcome_;
        }
        connect(&job, &Job::log, this, &JobRun::onLog);
        connect(&job, &Job::set_progress, this, &JobRun::onProgress);
        connect(&job, &Job::error, this, &JobRun::onError);
        connect(&watch, &SigintWatch::interrupted, &job, &Job::canceled);
        connect(&watch, &SigintWatch::interrupted, this, &JobRun::onInterrupt);
        job.start();
        loop_.exec();
        job.wait();
        return outcome_;
    }

private slots:
    void onLog(const QString &line);
    void onProgress(int ile, int max);
    void onError(int err);
    void onInterrupt();

private:
    Console &console_;
    QEventLoop loop_;
    JobOutcome outcome_;
};
