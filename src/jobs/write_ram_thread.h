#pragma once

#include <QString>
#include <QThread>
#include <atomic>

#include "device_lock.h"
#include "job_result.h"
#include "user_file_name.h"

class InputImage;
struct BankPlan;

class WriteRamThread : public QThread
{
    Q_OBJECT
public:
    explicit WriteRamThread(QObject *parent = nullptr);

    std::atomic<bool> stopFlag{false};
    QString fileName;
    bool verify = false;
    int fileSize = 0;
    // When above 0, the cartridge's current save (this many bytes from bank
    // 0) is kept in the save vault, in backupGame's folder, before the first
    // byte is written; a backup that cannot be kept writes nothing.
    int backupSize = 0;
    QString backupGame;
    // How the file names in its lines are shown.
    FileNameShown shownName = printable_file_name;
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
    JobOutcome backUp(JobSteps<WriteRamThread> &steps, uint8_t *bank);
    JobOutcome writeBanks(JobSteps<WriteRamThread> &steps, const BankPlan &plan, const InputImage &input,
                          uint8_t *bank);

    template <class Job>
    friend class JobSteps;
    JobResult result_;
};
