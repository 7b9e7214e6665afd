/*
 * Turns a job and an outcome into the translated line shown to people, by looking the pair up in a
 * constant table. A row found there is translated when it is asked for, and then its markers are
 * filled: bank numbers and an offset for an unstable read, a file name for a file on the device. A
 * pair with no row gives an empty string, which callers must take as nothing to say. A second,
 * smaller table gives what an untouched run leaves, and the remaining functions build single lines
 * that need no lookup.
 */
#include "jobs/outcome_texts.h"

#include <QCoreApplication>
#include <QStringList>

#include "jobs/job_thread.h"
#include "text/printable_text.h"

namespace {

// JobKind values are separate bits, so a set of jobs is their OR: the readers are 1 | 2 = 3, the
// writers 4 | 8 = 12, and every job 15. A new kind needs its own bit and a place in one of these
// sets, or the shared rows will not match it.
constexpr unsigned kReaders = unsigned(JobKind::Dump) | unsigned(JobKind::SaveRead);
constexpr unsigned kWriters = unsigned(JobKind::Flash) | unsigned(JobKind::SaveWrite);
constexpr unsigned kEveryJob = kReaders | kWriters;

// One sentence and the jobs that say it; no two rows share a job and an
// outcome. The context is written beside the text because the translation
// tools read it only there.
struct Sentence {
    JobOutcome outcome;
    unsigned jobs;  // JobKind bits
    const char *context;
    // The untranslated text, which is also the key the translation is looked up by, together with
    // context.
    const char *text;
    // For Unstable, the line when no differing offset is known: text has %1
    // the banks and %2 the first differing offset, this %1 alone.
    const char *withoutOffset = nullptr;
};

// A marker in a row is filled only if outcome_text() knows of it: rows with a withoutOffset text
// go to unstable_line(), and InputOnDevice and OutputOnDevice get the file name. A %1 put in
// another row would be shown as it stands.
const Sentence kSentences[] = {
    {JobOutcome::NoDevice, kEveryJob, "JobThread", QT_TRANSLATE_NOOP("JobThread", "Can not found WSC Driver.")},
    {JobOutcome::DeviceBusy, kEveryJob, "JobThread",
     QT_TRANSLATE_NOOP("JobThread", "The device is in use by another program.")},
    {JobOutcome::InitFailed, kEveryJob, "JobThread", QT_TRANSLATE_NOOP("JobThread", "Initialize device error.")},
    {JobOutcome::DeviceLost, kEveryJob, "JobThread",
     QT_TRANSLATE_NOOP("JobThread", "Lost the connection to the device.")},
    {JobOutcome::InputFile, kEveryJob, "JobThread", QT_TRANSLATE_NOOP("JobThread", "Can not read the input file.")},
    {JobOutcome::InputOnDevice, kEveryJob, "JobThread",
     //: %1 is the file chosen; the cartridge reader shows itself as a drive.
     QT_TRANSLATE_NOOP("JobThread", "%1 is on the cartridge reader itself; copy it to your computer first.")},
    {JobOutcome::OutputOnDevice, kEveryJob, "JobThread",
     //: %1 is the file chosen; the cartridge reader shows itself as a drive.
     QT_TRANSLATE_NOOP("JobThread", "%1 is on the cartridge reader itself; choose a file on your computer.")},
    {JobOutcome::OutputFile, kEveryJob, "JobThread",
     QT_TRANSLATE_NOOP("JobThread", "Can not write the output file. Is the disk full?")},
    {JobOutcome::SizeRefused, unsigned(JobKind::Dump), "ReadROMThread",
     QT_TRANSLATE_NOOP("ReadROMThread", "Error dump size.")},
    {JobOutcome::SizeRefused, unsigned(JobKind::SaveRead), "ReadRamThread",
     QT_TRANSLATE_NOOP("ReadRamThread", "Error save size.")},
    {JobOutcome::SizeRefused, kWriters, "JobThread", QT_TRANSLATE_NOOP("JobThread", "Error file size.")},
    {JobOutcome::NotSupported, unsigned(JobKind::SaveRead), "ReadRamThread",
     QT_TRANSLATE_NOOP("ReadRamThread", "Not support.")},
    {JobOutcome::NoFlashChip, unsigned(JobKind::Flash), "WriteFlashThread",
     QT_TRANSLATE_NOOP("WriteFlashThread", "Can not flash rewriteable wsc cartridge.")},
    {JobOutcome::ImageTooLarge, unsigned(JobKind::Flash), "WriteFlashThread",
     QT_TRANSLATE_NOOP("WriteFlashThread", "The image is larger than the flash chip.")},
    {JobOutcome::UnknownChip, unsigned(JobKind::Flash), "WriteFlashThread",
     QT_TRANSLATE_NOOP("WriteFlashThread",
                       "The flash chip is not a known one, so its size is unknown. It was not erased.")},
    {JobOutcome::EraseTimeout, unsigned(JobKind::Flash), "WriteFlashThread",
     QT_TRANSLATE_NOOP("WriteFlashThread", "Time out. connection is not good.")},
    {JobOutcome::BankTimeout, unsigned(JobKind::Flash), "WriteFlashThread",
     QT_TRANSLATE_NOOP("WriteFlashThread", "Time out! Please try stable burn/flash mode!")},
    {JobOutcome::Unstable, unsigned(JobKind::Dump) | unsigned(JobKind::Flash), "JobThread",
     QT_TRANSLATE_NOOP("JobThread", "UNSTABLE: banks %1 read differently (first difference at %2); clean the contacts "
                                    "and dump again."),
     QT_TRANSLATE_NOOP("JobThread", "UNSTABLE: banks %1 read differently; clean the contacts and dump again.")},
    {JobOutcome::Unstable, unsigned(JobKind::SaveRead), "ReadRamThread",
     QT_TRANSLATE_NOOP("ReadRamThread", "UNSTABLE: banks %1 read differently (first difference at %2); clean the "
                                        "contacts and read the save again."),
     QT_TRANSLATE_NOOP("ReadRamThread",
                       "UNSTABLE: banks %1 read differently; clean the contacts and read the save again.")},
    // Only the backup reads the save, and what to do next is to write again.
    {JobOutcome::Unstable, unsigned(JobKind::SaveWrite), "WriteRamThread",
     QT_TRANSLATE_NOOP("WriteRamThread", "UNSTABLE: the backup's reads of banks %1 differed (first difference at "
                                         "%2); the save on the cartridge was not changed and no backup was kept."),
     QT_TRANSLATE_NOOP("WriteRamThread", "UNSTABLE: the backup's reads of banks %1 differed; the save on the "
                                         "cartridge was not changed and no backup was kept.")},
    // A writer's stop is told by the state line alone: how far it got.
    {JobOutcome::Cancelled, unsigned(JobKind::Dump), "ReadROMThread",
     QT_TRANSLATE_NOOP("ReadROMThread", "You stopped the dump. Nothing on the cartridge was changed.")},
    {JobOutcome::Cancelled, unsigned(JobKind::SaveRead), "ReadRamThread",
     QT_TRANSLATE_NOOP("ReadRamThread", "You stopped the save read. Nothing on the cartridge was changed.")},
};

// What an untouched run leaves, by job.
struct Untouched {
    unsigned jobs;  // JobKind bits
    const char *context;
    const char *text;
};

// The masks 3, 4 and 8 cover the four jobs without overlap, so the order of the rows does not
// matter.
const Untouched kUntouched[] = {
    {kReaders, "JobThread", QT_TRANSLATE_NOOP("JobThread", "No file was written.")},
    {unsigned(JobKind::Flash), "WriteFlashThread",
     QT_TRANSLATE_NOOP("WriteFlashThread", "Nothing on the cartridge was changed.")},
    {unsigned(JobKind::SaveWrite), "WriteRamThread",
     QT_TRANSLATE_NOOP("WriteRamThread", "Nothing was written to the cartridge.")},
};

// The tables hold plain literals that QT_TRANSLATE_NOOP only marks for the tools; the lookup
// happens here, at each call, so a translator installed later still takes effect. Without a
// translation the source text comes back.
QString translated(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

// A row matches when its mask has the job's bit: SizeRefused for Flash (4) passes over the rows
// with masks 1 and 2 and takes the one with 12. Null is a normal answer, as for Success or for
// Cancelled in a writer. The pointer is into the constant table and is not to be freed.
const Sentence *find(JobKind job, JobOutcome outcome)
{
    for (const Sentence &row : kSentences)
        if (row.outcome == outcome && (row.jobs & unsigned(job)) != 0)
            return &row;
    return nullptr;
}

QString unstable_line(const Sentence &row, const JobResult &result)
{
    QStringList banks;
    for (int bank : result.unstableBanks)
        banks << QString::number(bank);
    const QString listed = banks.join(QStringLiteral(", "));
    // A negative firstDifference means that no offset is known; 0 is a real offset, the very
    // start. The shorter text is needed then, because filling only %1 of the full one would leave
    // a bare %2 in the line.
    if (result.firstDifference < 0)
        return translated(row.context, row.withoutOffset).arg(listed);
    // With banks 3 and 7 and a first difference at 0x312A4, %1 becomes "3, 7" and %2 becomes
    // "0x0312A4".
    return translated(row.context, row.text).arg(listed, JobThread::offsetText(result.firstDifference));
}

}  // namespace

QString outcome_text(JobKind job, JobOutcome outcome, const QString &fileName, const JobResult &result)
{
    const Sentence *row = find(job, outcome);
    if (!row)
        return QString();
    // Having a withoutOffset text is what marks a row as an unstable read, so such a row must set
    // it even if its offset is normally known.
    if (row->withoutOffset)
        return unstable_line(*row, result);
    const QString text = translated(row->context, row->text);
    // Only these two sentences have a %1 for the file. Calling arg() on a text without a marker
    // changes nothing but makes Qt print a warning.
    if (outcome == JobOutcome::InputOnDevice || outcome == JobOutcome::OutputOnDevice)
        return text.arg(printable_file_name(fileName));
    return text;
}

QString outcome_text(JobOutcome outcome, const QString &fileName)
{
    const Sentence *row = find(JobKind::Dump, outcome);
    // A row shared by every job has the Dump bit too, so looking under Dump finds it. The mask
    // test then drops sentences in one job's own words: SizeRefused finds the dump's row with mask
    // 1, not 15, and gives an empty string. No result is passed, as no shared row uses one.
    return row && row->jobs == kEveryJob ? outcome_text(JobKind::Dump, outcome, fileName) : QString();
}

QString untouched_text(JobKind job)
{
    for (const Untouched &row : kUntouched)
        if ((row.jobs & unsigned(job)) != 0)
            return translated(row.context, row.text);
    // Reached only by a value with none of the four job bits.
    return QString();
}

QString mismatch_text(int offset)
{
    // The offset is appended in decimal, unlike the hexadecimal of offsetText(): 0x10000 shows as
    // 65536. The literal is the translation key, so changing even its spacing loses the existing
    // translations.
    return QCoreApplication::translate("JobThread", "Check error, bolock  :") + QString::number(offset);
}

QString image_too_large_text(qint64 imageBytes, qint64 chipBytes)
{
    // Each arg() fills the lowest-numbered marker still left, so the image's size must come first
    // and the chip's second. This line gives both sizes, which the table's ImageTooLarge sentence
    // does not.
    return QCoreApplication::translate("WriteFlashThread",
                                       "The image (%1 bytes) is larger than the flash chip (%2 bytes): nothing on "
                                       "the cartridge was changed.")
        .arg(imageBytes)
        .arg(chipBytes);
}

QString removed_leftover_text(const QString &file)
{
    //: %1 is a temporary file that a killed program could not remove.
    return QCoreApplication::translate("JobThread", "Removed %1, left by an earlier run that was stopped.")
        .arg(printable_file_name(file));
}
