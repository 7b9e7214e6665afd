#pragma once

#include <QString>
#include <QThread>
#include <atomic>

#include "device_lock.h"
#include "job_result.h"

class InputImage;
struct BankPlan;
struct FrameBuilder;

class WriteFlashThread : public QThread
{
    Q_OBJECT
public:
    explicit WriteFlashThread(QObject *parent = nullptr);

    std::atomic<bool> stopFlag{false};
    QString fileName;
    bool verify = false;
    bool stableMode = true;
    int fileSize = 0;
    // A flash chip outside the table has no known size, so the image may not
    // fit: it is erased only when its unknown_chip_code is given here (the
    // user said yes to it). -1: none.
    int unknownChipAllowed = -1;

    // Time limits, replaceable so that tests need not wait for them.
    int eraseLimitMs = 80000;
    int bankLimitMs = 5000;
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
    JobOutcome erase(JobSteps<WriteFlashThread> &steps);
    JobOutcome programBanks(JobSteps<WriteFlashThread> &steps, const BankPlan &plan, const InputImage &input,
                            const FrameBuilder &builder, uint8_t *bank);

    template <class Job>
    friend class JobSteps;
    JobResult result_;
};
