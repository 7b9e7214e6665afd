#pragma once
// What every transfer job has: the request's common part (the file, the
// device session a caller may open for it, the run's stop token), the Cancel
// slot and the second, stronger stop that set the running request's token,
// the last run's result and the signals a run reports through. How a run
// ended is told in the sentences of the outcome table (outcome_texts.h); the
// lines of a job's work() stay in its class, and so in its context.

#include <QMutex>
#include <QString>
#include <QThread>

#include "device/device_session.h"
#include "jobs/job_result.h"
#include "jobs/outcome_texts.h"
#include "jobs/stop_token.h"

class JobSteps;

// What every job's request holds; each job's own request adds its fields.
struct JobRequest {
    QString fileName;
    // The device session the caller opened for this run (the command line's
    // for its command, the window's for its action), ready to use; a run
    // given none opens its own.
    DeviceSession *session = nullptr;
    StopToken stop;
};

class JobThread : public QThread
{
    Q_OBJECT
public:
    // The running (or last) run's stop has been asked for.
    bool stopRequested() const;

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
    // Stops the run started last, through its request's token; once is enough,
    // also before its thread has begun.
    void canceled();
    // A second stop, for the one wait that a first stop does not end: the
    // flash chip's erase, which a stop lets finish since a chip left partly
    // erased is worse. Elsewhere it is a stop like canceled().
    void stopWaiting();

protected:
    explicit JobThread(QObject *parent) : QThread(parent) {}

    // The request of the run started last, its common part.
    virtual const JobRequest &request() const = 0;
    // Starts a run of the request just stored by the job (request()): its
    // token is the one canceled() sets from now on. One run at a time.
    void startRun();
    // The job's own steps of a run, after the shared start: a fresh result,
    // the Preparing phase announced, and a stop that came before the thread
    // began honoured (nothing is touched then).
    virtual void work(JobSteps &steps) = 0;

    // Which job this is, for the sentences of its endings.
    virtual JobKind kind() const = 0;
    // What a run that ended before its work began leaves (untouched_text).
    QString untouchedLine() const { return untouched_text(kind()); }
    // What a run stopped before its work began leaves, when the job says it
    // in its own words; empty: the untouched line.
    virtual QString stoppedBeforeWorkLine() const { return QString(); }

    // Set by the run, on its own thread.
    JobResult result_;

private:
    void run() final;
    StopToken currentStop() const;

    friend class JobSteps;
    mutable QMutex stopMutex_;
    StopToken stop_;  // the token of the run started last
};
