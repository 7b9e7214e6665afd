#pragma once

#include <QString>
#include <QThread>
#include <atomic>

#include "device_lock.h"
#include "job_result.h"
#include "user_file_name.h"


class ReadRamThread : public QThread
{
    Q_OBJECT
public:
    explicit ReadRamThread(QObject *parent = nullptr);

    std::atomic<bool> stopFlag{false};
    QString fileName;
    int saveSize = 0;
    int saveType = 0;
    // False: an output that could not be completed is removed, not kept as
    // "<name>.part" (a backup is whole or nothing).
    bool keepIncomplete = true;
    // How the file names in its lines are shown.
    FileNameShown shownName = printable_file_name;
    // When set, a save read whole is also kept in the save vault, in this
    // game's folder.
    QString vaultGame;
    // A lock on the device that the caller holds across several uses (the
    // command line, for a whole command); a run on that device takes no other.
    const DeviceLock *heldDevice = nullptr;

    // How the last run ended; read it once the thread has finished.
    const JobResult &result() const { return result_; }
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
    void keepInVault();

    template <class Job>
    friend class JobSteps;
    JobResult result_;
};
