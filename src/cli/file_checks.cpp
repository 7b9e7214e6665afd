#include "file_checks.h"

#include <QDir>
#include <QFileInfo>

#include "cartridge_probe.h"
#include "dump_digest.h"

ExitStatus check_output_file(const QString &path, bool force, Console &console)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        console.problem(QStringLiteral("%1 is a directory.").arg(path));
        return EXIT_FAILED;
    }
    if (info.exists() && !force) {
        console.problem(QStringLiteral("%1 already exists: give --force to overwrite it.").arg(path));
        return EXIT_FAILED;
    }
    if (!info.absoluteDir().exists()) {
        console.problem(QStringLiteral("The directory of %1 does not exist.").arg(path));
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

ExitStatus check_input_file(const QString &path, qint64 &size, Console &console)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        console.problem(QStringLiteral("%1 does not exist.").arg(path));
        return EXIT_FAILED;
    }
    if (!info.isFile() || !info.isReadable()) {
        console.problem(QStringLiteral("%1 is not a readable file.").arg(path));
        return EXIT_FAILED;
    }
    size = info.size();
    return EXIT_OK;
}

QString backup_path_for(const QString &file, const QDateTime &when)
{
    const QFileInfo info(file);
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("sav") : info.suffix();
    const QString stem = info.absoluteDir().filePath(
        info.completeBaseName() + QStringLiteral(".backup-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString candidate = stem + QLatin1Char('.') + suffix;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = stem + QLatin1Char('-') + QString::number(n) + QLatin1Char('.') + suffix;
    return candidate;
}

ExitStatus failed_job_status(const FinishedJob &job, const QString &what, Console &console)
{
    const JobResult &result = job.result;
    if (!result.partialFile.isEmpty())
        console.problem(QStringLiteral("%1 is incomplete: it holds the %2 of %3 banks read.")
                            .arg(result.partialFile)
                            .arg(result.banksDone)
                            .arg(result.banksTotal));
    if (result.chipErased)
        console.problem(QStringLiteral("The flash chip was erased and now holds %1 of the %2 banks of the image.")
                            .arg(result.banksDone)
                            .arg(result.banksTotal));
    if (result.outcome == JobOutcome::NoDevice) {
        console.problem(no_device_message());
        return EXIT_NO_DEVICE;
    }
    if (result.outcome == JobOutcome::DeviceBusy) {
        console.problem(device_busy_message());
        return EXIT_FAILED;
    }
    if (!result.mismatchOffsets.empty()) {
        QStringList offsets;
        for (int offset : result.mismatchOffsets)
            offsets << QString::number(offset);
        console.problem(QStringLiteral("Verification failed: the cartridge differs from the file in the "
                                       "bank(s) at byte offset %1.")
                            .arg(offsets.join(QStringLiteral(", "))));
        return EXIT_MISMATCH;
    }
    console.problem(job.interrupted || result.outcome == JobOutcome::Cancelled
                        ? QStringLiteral("%1 interrupted.").arg(what)
                        : QStringLiteral("%1 failed.").arg(what));
    return EXIT_FAILED;
}

bool digest_output_file(const QString &path, qint64 expectedSize, Console &console, DumpDigest &digest)
{
    digest = digest_dump(path);
    if (!digest.readable || digest.size != expectedSize) {
        console.problem(QStringLiteral("%1 holds %2 of the %3 bytes expected.")
                            .arg(path)
                            .arg(digest.readable ? digest.size : 0)
                            .arg(expectedSize));
        return false;
    }
    return true;
}

void print_digest(const QString &path, const DumpDigest &digest, Console &console)
{
    console.result(QStringLiteral("File:   %1").arg(path));
    console.result(QStringLiteral("Size:   %1 bytes").arg(digest.size));
    console.result(QStringLiteral("CRC32:  %1").arg(digest.crc32, 8, 16, QLatin1Char('0')));
    console.result(QStringLiteral("SHA-1:  %1").arg(digest.sha1));
}
