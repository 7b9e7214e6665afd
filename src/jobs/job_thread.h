#pragma once
// What every transfer job has: the stop flag and the Cancel slot that sets
// it, the file, the device lock a caller may hold for it, the last run's
// result and the signals a run reports through. Each job keeps its own texts
// (message() and the lines of its run()), so that every text is translated
// in the context of its own class.

#include <QString>
#include <QThread>
#include <atomic>

#include "device_lock.h"
#include "job_result.h"
#include "user_file_name.h"

class JobThread : public QThread
{
    Q_OBJECT
public:
    std::atomic<bool> stopFlag{false};
    QString fileName;
    // How the file names in its lines are shown.
    FileNameShown shownName = printable_file_name;
    // A lock on the device that the caller holds across several uses (the
    // command line, for a whole command); a run on that device takes no other.
    const DeviceLock *heldDevice = nullptr;

    // How the last run ended; read it once the thread has finished.
    const JobResult &result() const { return result_; }
    // The console line for an ending, translated in the job's own context.
    virtual QString message(JobOutcome outcome) const = 0;

signals:
    void log(QString text);
    void set_progress(int ile, int max);
    void error(int err);
    // A JobPhase begins; its console line follows.
    void phase_started(int phase);

public slots:
    void canceled();

protected:
    explicit JobThread(QObject *parent) : QThread(parent) {}

    // Set by the run, on its own thread.
    JobResult result_;

private:
    friend class JobSteps;
};
