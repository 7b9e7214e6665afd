#include "jobs/job_thread.h"

#include <QMutexLocker>

#include "jobs/job_steps.h"

QString JobThread::message(JobOutcome outcome) const
{
    return outcome_text(kind(), outcome, request().fileName, result_);
}

QString JobThread::offsetText(qint64 offset)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(offset, 6, 16, QLatin1Char('0')).toUpper();
}

void JobThread::startRun()
{
    {
        QMutexLocker locked(&stopMutex_);
        stop_ = request().stop;
    }
    start();
}

void JobThread::run()
{
    JobSteps steps(this);
    if (steps.stopRequested())
        return steps.finish(JobOutcome::Cancelled, stoppedBeforeWorkLine());
    work(steps);
}

StopToken JobThread::currentStop() const
{
    QMutexLocker locked(&stopMutex_);
    return stop_;
}

bool JobThread::stopRequested() const
{
    return currentStop().stopped();
}

void JobThread::canceled()
{
    currentStop().stop();
}

void JobThread::stopWaiting()
{
    currentStop().stopNow();
}
