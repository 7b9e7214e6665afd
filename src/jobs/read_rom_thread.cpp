#include "jobs/read_rom_thread.h"

#include <QFile>

#include "cart/cart_banks.h"
#include "cart/size_limits.h"
#include "dat/dat_folder.h"
#include "dat/dat_match_text.h"
#include "jobs/dat_lookup.h"
#include "jobs/job_steps.h"
#include "platform/aligned_buffer.h"

ReadROMThread::ReadROMThread(QObject *parent) : JobThread(parent) {}

void ReadROMThread::start(const ReadRomRequest &request)
{
    request_ = request;
    startRun();
}

int ReadROMThread::passesDue(const ImageDigestResult &digest)
{
    DatIndex installed;
    const DatIndex *judging = request_.dats;
    if (request_.lookUpDats) {
        QStringList errors;
        load_installed_dats(installed, errors);
        for (const QString &error : errors)
            datLines_ << dat_skipped_line(error);
        if (installed.datCount() > 0)
            datLines_ << dat_match_line(look_up_image(installed, digest));
        judging = &installed;
    }
    const DatMatch match = judging ? look_up_image(*judging, digest) : DatMatch();
    if (match.vouches())
        emit log(
            tr("Confirmed by the DAT: \"%1\" in %2").arg(printable_file_name(match.rom->game), dat_title(*match.dat)));
    if (request_.passes != kAutoPasses)
        return request_.passes;
    return match.vouches() ? 1 : 2;
}

void ReadROMThread::work(JobSteps &steps)
{
    datLines_.clear();
    const int dumpSize = request_.dumpSize;

    // Preamble. A size that no ROM has would put the first bank below 0, dump
    // nothing or drop a part bank, and still call it a success.
    if (!rom_size_fits(dumpSize))
        return steps.finish(JobOutcome::SizeRefused);
    if (!steps.startReading(tr("Start dumping,please wait")))
        return;

    // Transfer: the top banks of the bank space, into the output file.
    platform::AlignedBuffer buffer(BANK_SIZE);
    const BankPlan plan{dumpSize / BANK_SIZE, BANK_SIZE, dumpSize};
    const int firstBank = first_rom_bank(plan.banks);
    const auto readBank = [&](int i, uint8_t *destination) {
        return read_rom_bank(steps.device(), firstBank + i, destination);
    };
    JobOutcome outcome = steps.copyBanks(plan, buffer.data(), readBank, request_.passes != 1);

    // Confirmation: more reads, unless a DAT vouches for the first.
    if (outcome == JobOutcome::Success) {
        emit log(seconds_line(tr("Dump finished, time : "), steps.phaseTime()));
        const int due = passesDue(*steps.result().digest);
        if (due > 1) {
            outcome = steps.confirmBanks(plan, buffer.data(), readBank, due,
                                         tr("Reading every bank again to confirm the dump, please wait"),
                                         [](int pass, int passes) {
                                             return tr("Confirming the dump, read %1 of %2").arg(pass).arg(passes);
                                         });
            if (outcome == JobOutcome::Success)
                emit log(JobSteps::confirmedLine(due));
        }
    }

    // Ending.
    if (outcome == JobOutcome::Success)
        outcome = steps.commitOutput();
    steps.finishReading(outcome, request_.keepIncomplete);
}
