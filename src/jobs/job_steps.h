#pragma once
// The steps that every job run shares: its start, the device preamble, the
// phase markers and their clock, the check of the cartridge against the input
// file, the first and second reads (a reader's, the save write's backup), the
// readers' output, and the ending. The texts these steps show themselves are
// the ones every job shares, in the context "JobThread"; a job's own texts
// come from the job.

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "bank_fingerprint.h"
#include "bus.h"
#include "channel.h"
#include "device_advice.h"
#include "device_lock.h"
#include "job_result.h"
#include "job_thread.h"
#include "output_file.h"
#include "user_file_name.h"

// One command sector went out whole (write_io, write_bus, device_init).
inline bool command_sent(int written)
{
    return written == SECTOR_SIZE;
}

inline bool read_whole(int delivered, int wanted)
{
    return delivered >= wanted;
}

// "<prefix><number><unit>" with nothing in between.
inline QString time_line(const QString &prefix, qint64 amount, const QString &unit)
{
    return prefix + QString::number(amount) + unit;
}

// The input file of the two writers, opened once and held for the whole run:
// replacing or deleting the file by its name meanwhile changes nothing.
class InputImage
{
public:
    InputImage(const QString &fileName, int bankLength) : name_(user_file_name(fileName)), bankLength_(bankLength) {}
    ~InputImage() { platform::close_file(file_); }
    InputImage(const InputImage &) = delete;
    InputImage &operator=(const InputImage &) = delete;

    // Opens the file; false when it cannot be opened or holds fewer than size
    // bytes, which is known before anything is sent to the cartridge.
    bool open(qint64 size)
    {
        file_ = platform::open_file(name_.constData());
        return file_ && platform::file_size(file_) >= size;
    }
    // The file's bank into destination; false when it did not arrive whole,
    // so that stale bytes never reach the cartridge.
    bool read(int bank, uint8_t *destination) const
    {
        return platform::read_file_handle_at(file_, destination, bankLength_, qint64(bank) * BANK_SIZE) >= bankLength_;
    }

private:
    QByteArray name_;
    int bankLength_;
    platform::File *file_ = nullptr;
};

// How a transfer is cut into banks: banks of bankLength bytes (a save below
// one bank is one short bank, with no progress pair and no cancel point).
struct BankPlan {
    int banks;
    int bankLength;
    int total;  // the progress maximum
    bool stepwise() const { return bankLength == BANK_SIZE; }
};

class JobSteps
{
public:
    // The first act of every run: the stop flag cleared, the last result gone.
    explicit JobSteps(JobThread *job) : job_(job), result_(job->result_)
    {
        job->stopFlag = false;
        result_ = JobResult();
        // Announced too, so that a front end (or a test) knows the run is on
        // before it has touched the device.
        emit job->phase_started(int(JobPhase::Preparing));
    }

    JobResult &result() { return result_; }
    bool stopRequested() const { return job_->stopFlag; }

    // A new phase, announced with its console line; its clock starts.
    void enter(JobPhase phase, const QString &line)
    {
        result_.phase = phase;
        emit job_->phase_started(int(phase));
        emit job_->log(line);
        phaseClock_.start();
    }
    // Milliseconds since the current phase began.
    qint64 phaseTime() const { return phaseClock_.elapsed(); }

    // Finds the device, takes it for this run and initialises it; false when
    // the run has ended.
    bool takeDevice(DeviceLock &lock)
    {
        switch (take_device(lock, job_->heldDevice, &result_.scanMiss)) {
        case DeviceTaken::Ready: return true;
        case DeviceTaken::NoDevice: refuse(JobOutcome::NoDevice, DeviceAdvice::noDevice(result_.scanMiss)); break;
        case DeviceTaken::Busy: refuse(JobOutcome::DeviceBusy, DeviceAdvice::busy()); break;
        case DeviceTaken::InitFailed: finish(JobOutcome::InitFailed); break;
        }
        return false;
    }

    // A reader's start: the device taken (takeDevice), the transfer phase
    // entered with line, and the output made, under a temporary name until
    // commitOutput(); what killed writers of the same name left was removed,
    // each said in a line here. False when the run has ended.
    bool startReading(DeviceLock &device, const QString &line)
    {
        if (!takeDevice(device))
            return false;
        enter(JobPhase::Transferring, line);
        output_.emplace(user_file_name(job_->fileName).toStdString());
        for (const std::string &left : output_->removedLeftovers())
            //: %1 is a temporary file that a killed program could not remove.
            emit job_->log(JobThread::tr("Removed %1, left by an earlier run that was stopped.")
                               .arg(printable_file_name(from_user_file_name(QByteArray::fromStdString(left)))));
        if (output_->isOpen())
            return true;
        finishWith(JobOutcome::OutputFile, output_->nameTooLong() ? JobThread::tr("File name too long")
                                                                  : JobThread::tr("Can not create the output file."));
        return false;
    }

    // Reads each bank back from the cartridge and compares it with the file's.
    // A bank that differs is reported and the check goes on. readBack(bank,
    // destination) selects the bank and reads it; false when that failed.
    template <class ReadBack>
    JobOutcome checkBanks(const BankPlan &plan, const InputImage &input, uint8_t *fromCart, uint8_t *fromFile,
                          ReadBack readBack)
    {
        for (int j = 0; j < plan.banks; ++j) {
            if (!readBack(j, fromCart))
                return JobOutcome::DeviceLost;
            if (!input.read(j, fromFile))
                return JobOutcome::InputFile;
            if (std::memcmp(fromCart, fromFile, size_t(plan.bankLength)) != 0) {
                result_.mismatchOffsets.push_back(j * BANK_SIZE);
                emit job_->log(job_->message(JobOutcome::VerifyMismatch) + QString::number(j * BANK_SIZE));
            }
            if (!plan.stepwise())
                break;
            emit job_->set_progress((j + 1) * BANK_SIZE, plan.total);
            if (stopRequested())
                return JobOutcome::Cancelled;
        }
        return result_.mismatchOffsets.empty() ? JobOutcome::Success : JobOutcome::VerifyMismatch;
    }

    // The first read of every bank: each read from the cartridge by
    // readBank(bank, destination) and handed to keep(bank, length), which
    // says Success or why it could not keep it. With confirmable, each bank's
    // fingerprint is kept for a second read (confirmBanks).
    template <class ReadBank, class Keep>
    JobOutcome readBanks(const BankPlan &plan, uint8_t *buffer, ReadBank readBank, Keep keep, bool confirmable)
    {
        for (int i = 0; i < plan.banks; ++i) {
            if (!readBank(i, buffer))
                return JobOutcome::DeviceLost;
            const JobOutcome kept = keep(static_cast<const uint8_t *>(buffer), plan.bankLength);
            if (kept != JobOutcome::Success)
                return kept;
            if (confirmable)
                firstRead_.push_back(bank_fingerprint(buffer, plan.bankLength));
            if (!plan.stepwise())
                break;
            emit job_->set_progress((i + 1) * BANK_SIZE, plan.total);
            if (stopRequested())
                return JobOutcome::Cancelled;
        }
        return JobOutcome::Success;
    }

    // The readers' transfer: the first read (readBanks), each bank appended
    // to the output. Each bank is digested as it is written, so that the
    // result tells what the file holds without reading it again.
    template <class ReadBank>
    JobOutcome copyBanks(const BankPlan &plan, uint8_t *buffer, ReadBank readBank, bool confirmable)
    {
        result_.banksTotal = plan.banks;
        result_.passes = 1;
        ImageDigest digest;
        const auto append = [&](const uint8_t *bank, int length) {
            if (!output_->write(bank, length))
                return JobOutcome::OutputFile;
            digest.add(bank, length);
            ++result_.banksDone;
            return JobOutcome::Success;
        };
        const JobOutcome outcome = readBanks(plan, buffer, readBank, append, confirmable);
        if (outcome == JobOutcome::Success)
            result_.digest = digest.finish();
        return outcome;
    }

    // The second read: each bank read again and compared with the first read
    // by its fingerprint. A bank that differs is read up to kMoreReads more
    // times, and counts as stable only when each of them gives the first
    // read again; the first read of a bank that does not is what the file
    // holds, so it cannot be trusted. line is the phase's start line.
    template <class ReadBank>
    JobOutcome confirmBanks(const BankPlan &plan, uint8_t *buffer, ReadBank readBank, const QString &line)
    {
        enter(JobPhase::Confirming, line);
        result_.passes = 2;
        for (int i = 0; i < plan.banks; ++i) {
            if (!readBank(i, buffer))
                return JobOutcome::DeviceLost;
            if (bank_fingerprint(buffer, plan.bankLength) != firstRead_[size_t(i)]) {
                bool settles = true;
                for (int more = 0; more < kMoreReads && settles; ++more) {
                    if (!readBank(i, buffer))
                        return JobOutcome::DeviceLost;
                    settles = bank_fingerprint(buffer, plan.bankLength) == firstRead_[size_t(i)];
                }
                if (!settles) {
                    // Kept to find where the first unstable bank differs.
                    if (result_.unstableBanks.empty())
                        differingRead_.assign(buffer, buffer + plan.bankLength);
                    result_.unstableBanks.push_back(i);
                }
            }
            if (!plan.stepwise())
                break;
            emit job_->set_progress((i + 1) * BANK_SIZE, plan.total);
            if (stopRequested())
                return JobOutcome::Cancelled;
        }
        return result_.unstableBanks.empty() ? JobOutcome::Success : JobOutcome::Unstable;
    }

    // After an unstable second read of an image whole in memory (image, from
    // bank 0): where the first unstable bank first differs, into the result.
    void findFirstDifference(const uint8_t *image)
    {
        result_.firstDifference = firstDifference(image + qint64(result_.unstableBanks.front()) * BANK_SIZE);
    }

    // The output takes the chosen name.
    JobOutcome commitOutput()
    {
        if (!output_->commit())
            return JobOutcome::OutputFile;
        if (output_->removedPartial())
            result_.removedPartialFile = from_user_file_name(QByteArray::fromStdString(OutputFile::partialPath(
                user_file_name(job_->fileName).toStdString())));
        return JobOutcome::Success;
    }

    // A reader's ending. Unless it succeeded, what was read is kept (when
    // keep is true) and a line for it comes last: after an unstable read the
    // whole first read as "<name>.unstable", else what was read as
    // "<name>.part". A success says when it removed an older "<name>.part".
    void finishReading(JobOutcome outcome, bool keep = true)
    {
        if (outcome != JobOutcome::Success)
            result_.digest.reset();  // it tells what a file holds, and none was delivered
        QString stateLine;
        if (outcome == JobOutcome::Unstable && keep) {
            result_.unstableFile = from_user_file_name(QByteArray::fromStdString(output_->keepUnstable()));
            result_.firstDifference = firstDifferenceInKeptFile();
            if (!result_.unstableFile.isEmpty())
                //: %1 is the kept file, %2 the file name chosen for the dump or save.
                stateLine = JobThread::tr("The first read is kept as %1; %2 was not changed.")
                                .arg(printable_file_name(result_.unstableFile), printable_file_name(job_->fileName));
        } else if (outcome != JobOutcome::Success && keep) {
            result_.partialFile = from_user_file_name(QByteArray::fromStdString(output_->keepPartial()));
            // Stopped in the second read: the first read is whole, only unconfirmed.
            if (!result_.partialFile.isEmpty() && result_.passes == 2)
                //: %1 is the kept file, %2 the file name chosen for the dump or save.
                stateLine = JobThread::tr("Not confirmed: the whole first read is kept as %1; %2 was not changed.")
                                .arg(printable_file_name(result_.partialFile), printable_file_name(job_->fileName));
            else if (!result_.partialFile.isEmpty())
                stateLine = JobThread::tr("Incomplete file kept: %1 (%2 of %3 banks read).")
                                .arg(printable_file_name(result_.partialFile))
                                .arg(result_.banksDone)
                                .arg(result_.banksTotal);
        }
        if (!result_.removedPartialFile.isEmpty())
            emit job_->log(JobThread::tr("Removed %1, an incomplete copy from an earlier run.")
                               .arg(printable_file_name(result_.removedPartialFile)));
        finish(outcome, stateLine);
    }

    // The ending, always the run's last signals: the outcome's own message
    // (none for success or a mismatch, which was shown per bank), then (1, 1)
    // and error(). stateLine, the state the run leaves behind, is kept for
    // after the outcome; a stop's own line (the job's message for Cancelled,
    // if it has one) comes before it.
    void finish(JobOutcome outcome, const QString &stateLine = QString())
    {
        if (outcome == JobOutcome::Cancelled) {
            const QString stopped = job_->message(outcome);
            if (!stopped.isEmpty())
                result_.closingLines << stopped;
            return finishWith(outcome, QString(), stateLine);
        }
        const bool silent = outcome == JobOutcome::Success || outcome == JobOutcome::VerifyMismatch;
        finishWith(outcome, silent ? QString() : job_->message(outcome), stateLine);
    }

    // The outcome's message followed by advice: its cause and what to do.
    void refuse(JobOutcome outcome, const QString &advice)
    {
        emit job_->log(job_->message(outcome));
        finishWith(outcome, advice);
    }

    // The same with a message of the caller's choosing.
    void finishWith(JobOutcome outcome, const QString &message, const QString &stateLine = QString())
    {
        result_.outcome = outcome;
        if (!message.isEmpty())
            emit job_->log(message);
        if (!stateLine.isEmpty())
            result_.closingLines << stateLine;
        emit job_->set_progress(1, 1);
        emit job_->error(outcome == JobOutcome::Success ? 1 : 0);
    }

private:
    // The file offset of the first byte where the first unstable bank's first
    // read (first, that bank's bytes) and its differing read disagree; -1
    // when none does (a kept file changed since).
    qint64 firstDifference(const uint8_t *first) const
    {
        const auto at = std::mismatch(differingRead_.begin(), differingRead_.end(), first).first;
        if (at == differingRead_.end())
            return -1;
        return qint64(result_.unstableBanks.front()) * BANK_SIZE + qint64(at - differingRead_.begin());
    }
    // The same, with the first read as kept in the unstable file; -1 when
    // that cannot be read.
    qint64 firstDifferenceInKeptFile() const
    {
        const int bank = result_.unstableBanks.front();
        InputImage kept(result_.unstableFile, int(differingRead_.size()));
        std::vector<uint8_t> first(differingRead_.size());
        if (!kept.open(qint64(bank) * BANK_SIZE + qint64(first.size())) || !kept.read(bank, first.data()))
            return -1;
        return firstDifference(first.data());
    }

    // Further reads of a bank whose second read differed from the first.
    static constexpr int kMoreReads = 3;

    JobThread *job_;
    JobResult &result_;
    QElapsedTimer phaseClock_;
    std::optional<OutputFile> output_;     // a reader's, from startReading() on
    std::vector<uint64_t> firstRead_;      // each bank's fingerprint, as first read
    std::vector<uint8_t> differingRead_;   // the first unstable bank, as read again
};
