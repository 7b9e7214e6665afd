#pragma once
// The two endings every job run closes with, and the time line format. Each
// job class has its own signals, so these are templates over the job.

#include <QString>

template <class Job>
void end_success(Job *job)
{
    emit job->set_progress(1, 1);
    emit job->error(1);
}

template <class Job>
void end_failure(Job *job)
{
    emit job->set_progress(1, 1);
    emit job->error(0);
}

// message is already translated in the job's own context.
template <class Job>
void fail_with(Job *job, const QString &message)
{
    emit job->log(message);
    end_failure(job);
}

// "<prefix><number><unit>" with nothing in between.
inline QString time_line(const QString &prefix, qint64 amount, const QString &unit)
{
    return prefix + QString::number(amount) + unit;
}
