#pragma once

#include "jobs/job_thread.h"

class InputImage;
class JobSteps;
struct BankPlan;
struct FlashChip;
struct FrameBuilder;

struct WriteFlashRequest : JobRequest {
    bool verify = false;
    bool stableMode = true;
    int fileSize = 0;
    // A flash chip outside the table has no known size, so the image may not
    // fit: it is erased only when its unknown_chip_code is given here (the
    // user said yes to it). -1: none.
    int unknownChipAllowed = -1;
};

class WriteFlashThread : public JobThread
{
    Q_OBJECT
public:
    explicit WriteFlashThread(QObject *parent = nullptr);

    // Starts one run of request on the job's thread; the last run has ended.
    void start(const WriteFlashRequest &request);

    // Time limits, replaceable so that tests need not wait for them.
    int eraseLimitMs = 80000;
    int bankLimitMs = 5000;

protected:
    const JobRequest &request() const override { return request_; }
    JobKind kind() const override { return JobKind::Flash; }
    QString stoppedBeforeWorkLine() const override;
    void work(JobSteps &steps) override;

private:
    // The chip in the slot is one the image is for: present, large enough
    // or agreed to; else the run has ended, nothing changed.
    bool acceptChip(JobSteps &steps, FlashChip &chip);
    // The erase, and the run's ending when it did not complete; true when
    // the chip is erased.
    bool eraseChip(JobSteps &steps);
    // The ending of a run that erased the chip: what it holds now.
    void finishAfterErase(JobSteps &steps, JobOutcome outcome);
    // The chip erase and the wait for its end; started says whether the
    // command that starts it was sent (or tried).
    JobOutcome erase(JobSteps &steps, bool &started);
    JobOutcome programBanks(JobSteps &steps, const BankPlan &plan, const InputImage &input, const FrameBuilder &builder,
                            uint8_t *bank);
    WriteFlashRequest request_;
};
