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
#include <map>
#include <optional>
#include <vector>

#include "device/bus.h"
#include "device/channel.h"
#include "device/device_session.h"
#include "jobs/device_advice.h"
#include "jobs/job_result.h"
#include "jobs/job_thread.h"
#include "jobs/outcome_texts.h"
#include "jobs/user_file_checks.h"
#include "platform/output_file.h"
#include "text/printable_text.h"
#include "text/user_file_name.h"

// "<prefix><whole seconds>S", the time of a ROM's phase.
inline QString seconds_line(const QString &prefix, qint64 milliseconds)
{
    return prefix + QString::number(milliseconds / 1000) + JobThread::tr("S");
}

// "<prefix><milliseconds>ms", the time of a save's phase.
inline QString milliseconds_line(const QString &prefix, qint64 milliseconds)
{
    return prefix + QString::number(milliseconds) + JobThread::tr("ms");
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
    // The first act of every run: the last result gone. The stop is the
    // request's own, never cleared here: one asked for already stops this run.
    explicit JobSteps(JobThread *job)
        : job_(job), stop_(job->request().stop), given_(job->request().session), result_(job->result_)
    {
        result_ = JobResult();
        // Announced too, so that a front end (or a test) knows the run is on
        // before it has touched the device.
        emit job->phase_started(int(JobPhase::Preparing));
    }

    JobResult &result() { return result_; }
    bool stopRequested() const { return stop_.stopped(); }
    // The second stop (stopWaiting()): waiting on is not wanted either.
    bool stopNowRequested() const { return stop_.stoppedNow(); }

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

    // The writers' check phase begins.
    void enterChecking() { enter(JobPhase::Checking, JobThread::tr("Start checking,please wait")); }
    // The line for later reads that all matched the first, reads in all.
    static QString confirmedLine(int reads)
    {
        return reads == 2 ? JobThread::tr("Confirmed: a second read of every bank matches.")
                          : JobThread::tr("Confirmed: all %1 reads of every bank match.").arg(reads);
    }

    // The device for this run: the session the caller opened, else one of
    // the run's own, opened here (found, taken and initialised); false when
    // the run has ended. The job's file, in its role, must not be on the
    // device's own volume: that is known only once the device is found, and
    // is refused before any command that changes the cartridge.
    bool takeDevice(FileRole role)
    {
        if (!given_) {
            own_.emplace();
            const DeviceTaken taken = own_->open(&result_.scanMiss);
            if (taken != DeviceTaken::Ready) {
                const DeviceRefusal refusal = DeviceAdvice::refusal(taken, result_.scanMiss);
                for (const QString &line : refusal.lines)
                    emit job_->log(line);
                finishWith(refusal.outcome, QString());
                return false;
            }
        }
        if (!user_file_on_device(device(), job_->request().fileName, role))
            return true;
        finish(role == FileRole::Input ? JobOutcome::InputOnDevice : JobOutcome::OutputOnDevice);
        return false;
    }
    // The session of this run, once takeDevice() has succeeded.
    DeviceSession &device() { return given_ ? *given_ : *own_; }

    // A reader's start: the device taken (takeDevice), the transfer phase
    // entered with line, and the output made, under a temporary name until
    // commitOutput(); what killed writers of the same name left was removed,
    // each said in a line here. False when the run has ended.
    bool startReading(const QString &line)
    {
        if (!takeDevice(FileRole::Output))
            return false;
        enter(JobPhase::Transferring, line);
        output_.emplace(user_file_name(job_->request().fileName).toStdString());
        for (const std::string &left : output_->removedLeftovers()) {
            result_.removedLeftovers << from_user_file_name(QByteArray::fromStdString(left));
            emit job_->log(removed_leftover_text(result_.removedLeftovers.last()));
        }
        if (output_->isOpen())
            return true;
        finishWith(JobOutcome::OutputFile,
                   output_->nameTooLong() ? JobThread::tr("File name too long")
                                          : JobThread::tr("Can not create the output file."),
                   job_->untouchedLine());
        return false;
    }

    // The bank loop of every transfer: bank(i) for each bank of the plan,
    // which says Success or why the loop ends there; after each bank the
    // progress, then a stop is seen. A save below one bank is one bank with
    // neither.
    template <class Bank>
    JobOutcome eachBank(const BankPlan &plan, Bank bank)
    {
        for (int i = 0; i < plan.banks; ++i) {
            const JobOutcome outcome = bank(i);
            if (outcome != JobOutcome::Success)
                return outcome;
            if (!plan.stepwise())
                break;
            emit job_->set_progress((i + 1) * BANK_SIZE, plan.total);
            if (stopRequested())
                return JobOutcome::Cancelled;
        }
        return JobOutcome::Success;
    }

    // Reads each bank back from the cartridge and compares it with the file's.
    // A bank that differs is reported and the check goes on. readBack(bank,
    // destination) selects the bank and reads it; false when that failed.
    template <class ReadBack>
    JobOutcome checkBanks(const BankPlan &plan, const InputImage &input, uint8_t *fromCart, uint8_t *fromFile,
                          ReadBack readBack)
    {
        const JobOutcome outcome = eachBank(plan, [&](int j) {
            if (!readBack(j, fromCart))
                return JobOutcome::DeviceLost;
            if (!input.read(j, fromFile))
                return JobOutcome::InputFile;
            if (std::memcmp(fromCart, fromFile, size_t(plan.bankLength)) != 0) {
                result_.mismatchOffsets.push_back(j * BANK_SIZE);
                emit job_->log(mismatch_text(j * BANK_SIZE));
            }
            result_.banksChecked = j + 1;
            return JobOutcome::Success;
        });
        if (outcome != JobOutcome::Success)
            return outcome;
        return result_.mismatchOffsets.empty() ? JobOutcome::Success : JobOutcome::VerifyMismatch;
    }

    // The first read of every bank: each read from the cartridge by
    // readBank(bank, destination) and handed to keep(bank, length), which
    // says Success or why it could not keep it. With confirmable, each bank
    // is kept in memory for the later reads (confirmBanks).
    template <class ReadBank, class Keep>
    JobOutcome readBanks(const BankPlan &plan, uint8_t *buffer, ReadBank readBank, Keep keep, bool confirmable)
    {
        firstRead_.clear();
        return eachBank(plan, [&](int i) {
            if (!readBank(i, buffer))
                return JobOutcome::DeviceLost;
            const JobOutcome kept = keep(static_cast<const uint8_t *>(buffer), plan.bankLength);
            if (kept == JobOutcome::Success && confirmable)
                firstRead_.insert(firstRead_.end(), buffer, buffer + plan.bankLength);
            return kept;
        });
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

    // The later reads, up to passes reads in all: every bank read again and
    // compared byte for byte with its first read. A bank that differs even
    // once makes the whole read unstable, whatever the other reads give: a
    // read that agrees with the first cannot tell which of them was right,
    // so no number of them outvotes a difference. The reads still run to the
    // end, to tell which bytes differ and how often. line starts the phase;
    // passLabel(pass, passes) names each read for the progress.
    template <class ReadBank, class PassLabel>
    JobOutcome confirmBanks(const BankPlan &plan, uint8_t *buffer, ReadBank readBank, int passes, const QString &line,
                            PassLabel passLabel)
    {
        enter(JobPhase::Confirming, line);
        std::map<qint64, std::map<int, int>> seen;  // offset -> value -> reads that gave it
        for (int pass = 2; pass <= passes; ++pass) {
            emit job_->pass_started(passLabel(pass, passes));
            const JobOutcome read = eachBank(plan, [&](int i) {
                if (!readBank(i, buffer))
                    return JobOutcome::DeviceLost;
                compareWithFirstRead(plan, i, buffer, pass, seen);
                return JobOutcome::Success;
            });
            if (read != JobOutcome::Success)
                return read;
            result_.passes = pass;
            // A save below one bank has no point of its own where a stop is
            // seen: it is seen between its reads, which would keep a stop
            // waiting for seconds on a slow device.
            if (!plan.stepwise() && pass < passes && stopRequested())
                return JobOutcome::Cancelled;
        }
        for (const auto &[offset, values] : seen) {
            ReadDifference difference{offset, {}};
            for (const auto &[value, reads] : values)
                difference.values.push_back({uint8_t(value), reads});
            result_.differences.push_back(std::move(difference));
        }
        return result_.unstableBanks.empty() ? JobOutcome::Success : JobOutcome::Unstable;
    }

    // The output takes the chosen name.
    JobOutcome commitOutput()
    {
        if (!output_->commit())
            return JobOutcome::OutputFile;
        result_.writtenFile = job_->request().fileName;
        if (output_->removedPartial())
            result_.removedPartialFile = from_user_file_name(QByteArray::fromStdString(
                OutputFile::partialPath(user_file_name(job_->request().fileName).toStdString())));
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
            if (!result_.unstableFile.isEmpty())
                //: %1 is the kept file, %2 the file name chosen for the dump or save.
                stateLine = JobThread::tr("The first read is kept as %1; %2 was not changed.")
                                .arg(printable_file_name(result_.unstableFile),
                                     printable_file_name(job_->request().fileName));
        } else if (outcome != JobOutcome::Success && keep) {
            result_.partialFile = from_user_file_name(QByteArray::fromStdString(output_->keepPartial()));
            // Stopped in a later read: the first read is whole, only unconfirmed.
            if (!result_.partialFile.isEmpty() && result_.phase == JobPhase::Confirming)
                //: %1 is the kept file, %2 the file name chosen for the dump or save.
                stateLine = JobThread::tr("Not confirmed: the whole first read is kept as %1; %2 was not changed.")
                                .arg(printable_file_name(result_.partialFile),
                                     printable_file_name(job_->request().fileName));
            else if (!result_.partialFile.isEmpty())
                stateLine = JobThread::tr("Incomplete file kept: %1 (%2 of %3 banks read).")
                                .arg(printable_file_name(result_.partialFile))
                                .arg(result_.banksDone)
                                .arg(result_.banksTotal);
        }
        // Nothing could be kept (a full disk takes no copy either).
        if (outcome != JobOutcome::Success && keep && stateLine.isEmpty())
            stateLine = job_->untouchedLine();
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

    // The same with a message of the caller's choosing. A failure before
    // the run began its work says what that leaves (the job's untouched
    // line), unless stateLine says it.
    void finishWith(JobOutcome outcome, const QString &message, const QString &stateLine = QString())
    {
        result_.outcome = outcome;
        if (!message.isEmpty())
            emit job_->log(message);
        const bool untouched = outcome != JobOutcome::Success && result_.phase == JobPhase::Preparing;
        const QString left = stateLine.isEmpty() && untouched ? job_->untouchedLine() : stateLine;
        if (!left.isEmpty())
            result_.closingLines << left;
        emit job_->set_progress(1, 1);
        emit job_->error(outcome == JobOutcome::Success ? 1 : 0);
    }

private:
    // Bank i of a later read (pass) against its first read: a bank that
    // differs is unstable, and each byte that differs is followed from then
    // on, the reads before this one counted for the first read's value.
    void compareWithFirstRead(const BankPlan &plan, int i, const uint8_t *read, int pass,
                              std::map<qint64, std::map<int, int>> &seen)
    {
        const qint64 start = qint64(i) * plan.bankLength;
        const uint8_t *first = firstRead_.data() + start;
        if (std::memcmp(read, first, size_t(plan.bankLength)) != 0) {
            std::vector<int> &unstable = result_.unstableBanks;
            if (!std::binary_search(unstable.begin(), unstable.end(), i))
                unstable.insert(std::upper_bound(unstable.begin(), unstable.end(), i), i);
            for (int at = 0; at < plan.bankLength; ++at) {
                if (read[at] == first[at])
                    continue;
                const qint64 offset = start + at;
                if (result_.firstDifference < 0 || offset < result_.firstDifference)
                    result_.firstDifference = offset;
                if (!seen.count(offset) && seen.size() < size_t(kMaxDifferences))
                    seen[offset][first[at]] = pass - 1;
            }
        }
        // Every followed byte of this bank, whether or not it differed now.
        for (auto it = seen.lower_bound(start); it != seen.end() && it->first < start + plan.bankLength; ++it)
            ++it->second[read[it->first - start]];
    }

    JobThread *job_;
    const StopToken stop_;
    DeviceSession *given_;
    std::optional<DeviceSession> own_;  // when the caller gave none
    JobResult &result_;
    QElapsedTimer phaseClock_;
    std::optional<OutputFile> output_;  // a reader's, from startReading() on
    std::vector<uint8_t> firstRead_;    // every bank as first read, when it is to be confirmed
};
