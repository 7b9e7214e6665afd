#include "job_thread.h"

#include <QMutexLocker>
#include <QStringList>

#include "job_steps.h"
#include "user_file_name.h"

QString JobThread::message(JobOutcome outcome) const
{
    const QString own = ownMessage(outcome);
    if (!own.isEmpty())
        return own;
    switch (outcome) {
    case JobOutcome::DeviceBusy: return tr("The device is in use by another program.");
    case JobOutcome::DeviceLost: return tr("Lost the connection to the device.");
    case JobOutcome::InputFile: return tr("Can not read the input file.");
    case JobOutcome::InputOnDevice:
        //: %1 is the file chosen; the cartridge reader shows itself as a drive.
        return tr("%1 is on the cartridge reader itself; copy it to your computer first.")
            .arg(printable_file_name(request().fileName));
    case JobOutcome::OutputOnDevice:
        //: %1 is the file chosen; the cartridge reader shows itself as a drive.
        return tr("%1 is on the cartridge reader itself; choose a file on your computer.")
            .arg(printable_file_name(request().fileName));
    case JobOutcome::OutputFile: return tr("Can not write the output file. Is the disk full?");
    case JobOutcome::Unstable:
        return unstableLine(tr("UNSTABLE: banks %1 read differently (first difference at %2); clean the contacts "
                               "and dump again."),
                            tr("UNSTABLE: banks %1 read differently; clean the contacts and dump again."));
    default: return QString();
    }
}

QString JobThread::unstableLine(const QString &withOffset, const QString &withoutOffset) const
{
    QStringList banks;
    for (int bank : result_.unstableBanks)
        banks << QString::number(bank);
    const QString listed = banks.join(QStringLiteral(", "));
    if (result_.firstDifference < 0)
        return withoutOffset.arg(listed);
    return withOffset.arg(listed, offsetText(result_.firstDifference));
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
