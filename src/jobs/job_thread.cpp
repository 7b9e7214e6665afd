#include "job_thread.h"

#include <QStringList>

namespace {

// The line for an unstable read: withOffset has %1 the banks and %2 the first
// differing offset, withoutOffset %1 alone.
QString unstable_line(const JobResult &result, const QString &withOffset, const QString &withoutOffset)
{
    QStringList banks;
    for (int bank : result.unstableBanks)
        banks << QString::number(bank);
    const QString listed = banks.join(QStringLiteral(", "));
    if (result.firstDifference < 0)
        return withoutOffset.arg(listed);
    const QString offset = QStringLiteral("%1").arg(result.firstDifference, 6, 16, QLatin1Char('0')).toUpper();
    return withOffset.arg(listed, QStringLiteral("0x") + offset);
}

} // namespace

QString JobThread::message(JobOutcome outcome) const
{
    switch (outcome) {
    case JobOutcome::DeviceBusy: return tr("The device is in use by another program.");
    case JobOutcome::DeviceLost: return tr("Lost the connection to the device.");
    case JobOutcome::InputFile: return tr("Can not read the input file.");
    case JobOutcome::OutputFile: return tr("Can not write the output file. Is the disk full?");
    case JobOutcome::Unstable:
        return unstable_line(result_,
                             tr("UNSTABLE: banks %1 read differently (first difference at %2); clean the contacts "
                                "and dump again."),
                             tr("UNSTABLE: banks %1 read differently; clean the contacts and dump again."));
    default: return ownMessage(outcome);
    }
}

void JobThread::canceled()
{
    stopFlag = true;
}
