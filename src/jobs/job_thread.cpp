#include "job_thread.h"

QString JobThread::message(JobOutcome outcome) const
{
    return outcome_text(kind(), outcome, fileName, result_);
}

QString JobThread::offsetText(qint64 offset)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(offset, 6, 16, QLatin1Char('0')).toUpper();
}

void JobThread::canceled()
{
    stopFlag = true;
}

void JobThread::stopWaiting()
{
    stopNowFlag = true;
    stopFlag = true;
}
