#pragma once
// What every transfer job has: the stop flag and the Cancel slot that sets
// it, the second, stronger stop, the file, the device lock a caller may hold for it, the last run's
// result and the signals a run reports through. How a run ended is told in
// the sentences of the outcome table (outcome_texts.h); the lines of a job's
// run() stay in its class, and so in its context.

#include <QString>
#include <QThread>
#include <atomic>

#include "device_lock.h"
#include "job_result.h"
#include "outcome_texts.h"

class JobThread : public QThread
{
    Q_OBJECT
public:
    std::atomic<bool> stopFlag{false};
    // Set with stopFlag by stopWaiting(): the user asked again, and a wait
    // that must otherwise run to its end (the flash erase's) ends now.
    std::atomic<bool> stopNowFlag{false};
    QString fileName;
    // A lock on the device that the caller holds across several uses (the
    // command line, for a whole command); a run on that device takes no other.
    const DeviceLock *heldDevice = nullptr;

    // How the last run ended; read it once the thread has finished.
    const JobResult &result() const { return result_; }
    // The console line for an ending, in this job's words (outcome_text).
    QString message(JobOutcome outcome) const;
    // An offset in an image as the console shows it: "0x0312A4".
    static QString offsetText(qint64 offset);

signals:
    void log(QString text);
    void set_progress(int ile, int max);
    void error(int err);
    // A JobPhase begins; its console line follows.
    void phase_started(int phase);
    // One of a reader's later reads begins, named for the progress
    // ("Confirming the save, read 4 of 10").
    void pass_started(QString label);

public slots:
    void canceled();
    // A second stop, for the one wait that a first stop does not end: the
    // flash chip's erase, which a stop lets finish since a chip left partly
    // erased is worse. Elsewhere it is a stop like canceled().
    void stopWaiting();

protected:
    explicit JobThread(QObject *parent) : QThread(parent) {}

    // Which job this is, for the sentences of its endings.
    virtual JobKind kind() const = 0;
    // What a run that ended before its work began leaves (untouched_text).
    QString untouchedLine() const { return untouched_text(kind()); }

    // Set by the run, on its own thread.
    JobResult result_;

private:
    friend class JobSteps;
};
