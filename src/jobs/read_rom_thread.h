#pragma once

#include <QStringList>

#include "jobs/job_thread.h"
#include "jobs/read_passes.h"

class DatIndex;

struct ReadRomRequest : JobRequest {
    int dumpSize = 0;
    // False: an output that could not be completed is removed, not kept as
    // "<name>.part" (nothing of it would be reachable).
    bool keepIncomplete = true;
    // How many times every bank is read, 1 to kMaxDumpPasses, or
    // kAutoPasses: twice, unless a loaded DAT vouches for the first read.
    int passes = kAutoPasses;
    // After the first read, look the dump up in the installed DATs here, on
    // the job's thread: a folder of large DATs takes a moment to read.
    bool lookUpDats = false;
    // Else, DATs the caller loaded to judge the dump by (for Auto), or null.
    const DatIndex *dats = nullptr;
};

class ReadROMThread : public JobThread
{
    Q_OBJECT
public:
    explicit ReadROMThread(QObject *parent = nullptr);

    // Starts one run of request on the job's thread; the last run has ended.
    void start(const ReadRomRequest &request);

    // With lookUpDats, the last successful dump's DAT lines: a note for each
    // installed DAT that was skipped, then the match line when any DAT
    // loaded; none when no DAT is installed.
    const QStringList &datLines() const { return datLines_; }

protected:
    const JobRequest &request() const override { return request_; }
    JobKind kind() const override { return JobKind::Dump; }
    void work(JobSteps &steps) override;

private:
    // How many reads in all are due, the DAT lines kept, the DAT's word said.
    int passesDue(const ImageDigestResult &digest);
    ReadRomRequest request_;
    QStringList datLines_;
};
