#pragma once

#include "jobs/job_thread.h"

struct ReadRamRequest : JobRequest {
    int saveSize = 0;
    int saveType = 0;
    // False: an output that could not be completed is removed, not kept as
    // "<name>.part" (a backup is whole or nothing).
    bool keepIncomplete = true;
    // When set, a save read whole is also kept in the save vault, in this
    // game's folder.
    QString vaultGame;
};

class ReadRamThread : public JobThread
{
    Q_OBJECT
public:
    explicit ReadRamThread(QObject *parent = nullptr);

    // Starts one run of request on the job's thread; the last run has ended.
    void start(const ReadRamRequest &request);

protected:
    const JobRequest &request() const override { return request_; }
    JobKind kind() const override { return JobKind::SaveRead; }
    void work(JobSteps &steps) override;

private:
    void keepInVault();
    ReadRamRequest request_;
};
