#pragma once
// The sentences that tell how a job's run ended, in one table for the four
// jobs and both front ends: the window, the command line and the jobs say an
// ending in the same words, and translators see each sentence once. A
// sentence more than one job says is translated in the context "JobThread";
// one a single job says stays in that job's context.

#include <QString>

#include "jobs/job_result.h"

// Which job a sentence is for.
enum class JobKind : unsigned {
    Dump = 1,
    SaveRead = 2,
    Flash = 4,
    SaveWrite = 8,
};

// The line for outcome in job's words; empty for an ending that has none (a
// success, or a stop whose state line says what it left). fileName is the
// job's file, named when it lies on the device; result gives an unstable
// read's banks and first difference.
QString outcome_text(JobKind job, JobOutcome outcome, const QString &fileName = QString(),
                     const JobResult &result = JobResult());

// The same for an ending every job words alike (a lost device, a file on
// the device), as a front end says it of its own checks.
QString outcome_text(JobOutcome outcome, const QString &fileName = QString());

// What a run that ended before its work began leaves, for people: that no
// file was written for a reader, that the cartridge was not changed for a
// writer.
QString untouched_text(JobKind job);

// A writer's check has no sentence for its ending: it says each bank that
// read back differently as it finds it, in this line; offset is the bank's
// in the file.
QString mismatch_text(int offset);

// The flash job's line for an image larger than its chip, which is refused
// before anything on the cartridge changes.
QString image_too_large_text(qint64 imageBytes, qint64 chipBytes);

// The note for a temporary file that a killed writer left and that was
// removed; file is its name as the system gives it.
QString removed_leftover_text(const QString &file);
