#pragma once

#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>

#include "device_lock.h"
#include "job_result.h"
#include "user_file_name.h"


class ReadROMThread : public QThread
{
    Q_OBJECT
public:
    explicit ReadROMThread(QObject *parent = nullptr);

    std::atomic<bool> stopFlag{false};
    QString fileName;
    int dumpSize = 0;
    // False: an output that could not be completed is removed, not kept as
    // "<name>.part" (nothing of it would be reachable).
    bool keepIncomplete = true;
    // How the file names in its lines are shown.
    FileNameShown shownName = printable_file_name;
    // A lock on the device that the caller holds across several uses (the
    // command line, for a whole command); a run on that device takes no other.
    const DeviceLock *heldDevice = nullptr;
    // After a successful dump, look it up in the installed DATs here, on the
    // job's thread: a folder of large DATs takes a moment to read.
    bool lookUpDats = false;

    // How the last run ended; read it once the thread has finished.
    const JobResult &result() const { return result_; }
    // With lookUpDats, the last successful dump's DAT lines: a note for each
    // installed DAT that was skipped, then the match line when any DAT
    // loaded; none when no DAT is installed.
    const QStringList &datLines() const { return datLines_; }
    // The console line for an ending, translated in this class's context.
    QString message(JobOutcome outcome) const;
signals:
    void log(QString text);
    void set_progress(int ile, int max);
    void error(int err);
    // A JobPhase begins; its console line follows.
    void phase_started(int phase);

public slots:
    void canceled();

protected:
    void run() override;

private:
    void lookUp(const ImageDigestResult &digest);

    template <class Job>
    friend class JobSteps;
    JobResult result_;
    QStringList datLines_;
};
