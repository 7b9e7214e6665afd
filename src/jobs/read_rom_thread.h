#pragma once

#include <QStringList>

#include "job_thread.h"

class ReadROMThread : public JobThread
{
    Q_OBJECT
public:
    explicit ReadROMThread(QObject *parent = nullptr);

    int dumpSize = 0;
    // False: an output that could not be completed is removed, not kept as
    // "<name>.part" (nothing of it would be reachable).
    bool keepIncomplete = true;
    // After a successful dump, look it up in the installed DATs here, on the
    // job's thread: a folder of large DATs takes a moment to read.
    bool lookUpDats = false;

    // With lookUpDats, the last successful dump's DAT lines: a note for each
    // installed DAT that was skipped, then the match line when any DAT
    // loaded; none when no DAT is installed.
    const QStringList &datLines() const { return datLines_; }
    // The console line for an ending, translated in this class's context.
    QString message(JobOutcome outcome) const override;

protected:
    void run() override;

private:
    void lookUp(const ImageDigestResult &digest);
    QStringList datLines_;
};
