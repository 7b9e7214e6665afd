// The progress bar: the jobs' pairs as its values, and a text that tells the
// rate and the time left of a transfer, or that the chip is being erased.
// The jobs' phase signal says which: the pairs alone do not.
#include "ui/tab_wsc.h"

#include <QDeadlineTimer>
#include <QProgressBar>

#include "jobs/job_result.h"

namespace {

const QString kPercentOnly = QStringLiteral("%p%");

QString minutes_and_seconds(qint64 seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

qint64 monotonic_ms()
{
    return QDeadlineTimer::current().deadline();
}

}  // namespace

void TabWSC::setProgressClock(std::function<qint64()> nowMs)
{
    clock = nowMs ? std::move(nowMs) : monotonic_ms;
    phaseStartMs = clock();
}

void TabWSC::setProgress(int ile, int max)
{
    // Range first: a value outside the old range would be dropped.
    progressBar->setMinimum(0);
    progressBar->setMaximum(max);
    progressBar->setValue(ile);
    showProgressText(ile, max);
}

void TabWSC::showPhase(int phase)
{
    phaseStartMs = clock();
    erasing = JobPhase(phase) == JobPhase::Erasing;
    //: Before the bar's text while a dump or a save is read again to confirm it.
    phaseLabel = JobPhase(phase) == JobPhase::Confirming ? tr("Confirming") : QString();
    // The erase is over (or was already when Cancel was pressed): no wait
    // is left to stop.
    if (stopWaitingOffered && !erasing)
        offerStopWaiting(false);
    if (stopping)
        return;  // the bar keeps saying so until the run has ended
    progressBar->setFormat(erasing ? tr("Erasing the flash chip...") : labelled(kPercentOnly));
}

void TabWSC::showPass(const QString &label)
{
    phaseStartMs = clock();
    phaseLabel = label;
    if (!stopping)
        progressBar->setFormat(labelled(kPercentOnly));
}

QString TabWSC::labelled(const QString &format) const
{
    return phaseLabel.isEmpty() ? format : phaseLabel + QStringLiteral(" - ") + format;
}

void TabWSC::resetProgressBar()
{
    progressBar->setMinimum(0);
    progressBar->setMaximum(1);
    progressBar->setValue(0);
    progressBar->setFormat(kPercentOnly);
    erasing = false;
    phaseLabel.clear();
    stopping = false;
}

void TabWSC::showProgressText(int ile, int max)
{
    // The erase wait counts milliseconds against its time limit: a fill that
    // says nothing about how long the chip still needs.
    if (stopping || erasing)
        return;
    // Bytes done in this phase against the time it has run; nothing is
    // estimated before any time has passed or once the phase is complete.
    const qint64 elapsedMs = clock() - phaseStartMs;
    if (elapsedMs <= 0 || ile <= 0 || ile >= max) {
        progressBar->setFormat(labelled(kPercentOnly));
        return;
    }
    const qint64 kibPerSecond = qRound64(ile * 1000.0 / elapsedMs / 1024.0);
    const qint64 msLeft = (qint64(max) - ile) * elapsedMs / ile;
    //: %p% is the bar's percentage, %1 the rate, %2 the time left as minutes:seconds.
    progressBar->setFormat(
        labelled(tr("%p% - %1 KiB/s - %2 left").arg(kibPerSecond).arg(minutes_and_seconds((msLeft + 999) / 1000))));
}
