#include "read_rom_thread.h"

#include <QElapsedTimer>
#include <QFile>

#include "cart_banks.h"
#include "dat_folder.h"
#include "dat_lookup.h"
#include "dat_match_text.h"
#include "job_steps.h"
#include "work_buffer.h"

ReadROMThread::ReadROMThread(QObject *parent) : JobThread(parent) {}

QString ReadROMThread::message(JobOutcome outcome) const
{
    switch (outcome) {
    case JobOutcome::NoDevice: return tr("Can not found WSC Driver.");
    case JobOutcome::DeviceBusy: return tr("The device is in use by another program.");
    case JobOutcome::InitFailed: return tr("Initialize device error.");
    case JobOutcome::DeviceLost: return tr("Lost the connection to the device.");
    case JobOutcome::SizeRefused: return tr("Error dump size.");
    case JobOutcome::OutputFile: return tr("Can not write the output file. Is the disk full?");
    case JobOutcome::Cancelled: return tr("You stopped the dump. Nothing on the cartridge was changed.");
    default: return QString();
    }
}

void ReadROMThread::lookUp(const ImageDigestResult &digest)
{
    DatIndex dats;
    QStringList errors;
    load_installed_dats(dats, errors);
    for (const QString &error : errors)
        datLines_ << dat_skipped_line(error);
    if (dats.datCount() > 0)
        datLines_ << dat_match_line(look_up_image(dats, digest));
}

void ReadROMThread::run()
{
    JobSteps steps(this);
    datLines_.clear();

    // Preamble. A size outside one bank .. the whole bank space would put the
    // first bank below 0 or dump nothing and still call it a success.
    if (dumpSize < BANK_SIZE || dumpSize > ROM_BANK_COUNT * BANK_SIZE)
        return steps.finish(JobOutcome::SizeRefused);
    DeviceLock device;
    if (!steps.takeDevice(device))
        return;

    // Transfer: the top banks of the bank space, into the output file.
    WorkBuffer buffer(BANK_SIZE);
    steps.enter(JobPhase::Transferring, tr("Start dumping,please wait"));
    QElapsedTimer stopwatch;
    stopwatch.start();
    OutputFile output(user_file_name(fileName).toStdString());
    //: %1 is a temporary file that a killed program could not remove.
    if (!steps.openOutput(output, tr("Removed %1, left by an earlier run that was stopped."),
                          tr("File name too long"), tr("Can not create the output file.")))
        return;
    const BankPlan plan{dumpSize / BANK_SIZE, BANK_SIZE, dumpSize};
    const int firstBank = first_rom_bank(plan.banks);
    const JobOutcome outcome = steps.copyBanks(plan, output, buffer.data(), [&](int i, uint8_t *destination) {
        return read_rom_bank(firstBank + i, destination);
    });

    // Ending.
    if (outcome == JobOutcome::Success) {
        emit log(time_line(tr("Dump finished, time : "), stopwatch.elapsed() / 1000, tr("S")));
        if (lookUpDats)
            lookUp(*result_.digest);
    }
    steps.finishReading(outcome, output, tr("Incomplete file kept: %1 (%2 of %3 banks read)."),
                        tr("Removed %1, an incomplete copy from an earlier run."), keepIncomplete);
}
