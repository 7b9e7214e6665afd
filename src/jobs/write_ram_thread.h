#pragma once

#include "jobs/job_thread.h"

class InputImage;
class JobSteps;
struct BankPlan;

struct WriteRamRequest : JobRequest {
    bool verify = false;
    int fileSize = 0;
    // When above 0, the cartridge's current save (this many bytes from bank
    // 0) is kept in the save vault, in backupGame's folder, before the first
    // byte is written. It is read as a save read is; a backup that reads differently
    // (Unstable) or cannot be kept writes nothing.
    int backupSize = 0;
    QString backupGame;
};

class WriteRamThread : public JobThread
{
    Q_OBJECT
public:
    explicit WriteRamThread(QObject *parent = nullptr);

    // Starts one run of request on the job's thread; the last run has ended.
    void start(const WriteRamRequest &request);

protected:
    const JobRequest &request() const override { return request_; }
    JobKind kind() const override { return JobKind::SaveWrite; }
    void work(JobSteps &steps) override;

private:
    JobOutcome backUp(JobSteps &steps, uint8_t *bank);
    // What a save write whose check failed leaves: the save written, and
    // where the one it replaced was kept.
    QString checkFailedLine(const JobResult &done) const;
    JobOutcome writeBanks(JobSteps &steps, const BankPlan &plan, const InputImage &input, uint8_t *bank);
    WriteRamRequest request_;
};
