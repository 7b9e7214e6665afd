#pragma once
// What every transfer job has: the stop flag and the Cancel slot that sets
// it, the second, stronger stop, the file, the device session a caller may open for it, the last run's
// result, the signals a run reports through and the texts every job shares
// (a busy or lost device, an input or output file that fails, an unstable
// read, what a reader leaves behind), translated in the context "JobThread".
// The texts that are a job's own (the device and size messages every job
// names, the lines of its run()) stay in its class, and so in its context.

#include <QString>
#include <QThread>
#include <atomic>

#include "device_session.h"
#include "job_result.h"

class JobThread : public QThread
{
    Q_OBJECT
public:
    std::atomic<bool> stopFlag{false};
    // Set with stopFlag by stopWaiting(): the user asked again, and a wait
    // that must otherwise run to its end (the flash erase's) ends now.
    std::atomic<bool> stopNowFlag{false};
    QString fileName;
    // The device session the caller opened for the next run (the command
    // line's for its command, the window's for its action), ready to use; it
    // serves that run only. A run given none opens its own.
    DeviceSession *session = nullptr;

    // How the last run ended; read it once the thread has finished.
    const JobResult &result() const { return result_; }
    // The console line for an ending: the job's own, else a shared text.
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

    // The job's own line for an ending, translated in its own context; empty
    // for an ending without one, or for one whose shared text fits.
    virtual QString ownMessage(JobOutcome outcome) const = 0;
    // What a run that ended before its work began leaves, for people: "No
    // file was written." for a reader, that the cartridge was not changed
    // for a writer.
    virtual QString untouchedLine() const = 0;
    // The line for an unstable read, the banks and the first difference of
    // the result filled in: withOffset has %1 the banks and %2 the first
    // differing offset, withoutOffset %1 alone.
    QString unstableLine(const QString &withOffset, const QString &withoutOffset) const;

    // Set by the run, on its own thread.
    JobResult result_;

private:
    friend class JobSteps;
};
