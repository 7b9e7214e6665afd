#pragma once

#include "job_thread.h"

class InputImage;
class JobSteps;
struct BankPlan;
struct FrameBuilder;

class WriteFlashThread : public JobThread
{
    Q_OBJECT
public:
    explicit WriteFlashThread(QObject *parent = nullptr);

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

protected:
    JobKind kind() const override { return JobKind::Flash; }
    void run() override;

private:
    // The chip erase and the wait for its end; started says whether the
    // command that starts it was sent (or tried).
    JobOutcome erase(JobSteps &steps, bool &started);
    JobOutcome programBanks(JobSteps &steps, const BankPlan &plan, const InputImage &input,
                            const FrameBuilder &builder, uint8_t *bank);
    // What the chip holds after an ending past the erase; empty for a success.
    QString erasedChipLine(JobOutcome outcome, const JobResult &done) const;
};
