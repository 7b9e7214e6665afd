#include "file_checks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "cartridge_probe.h"
#include "escaped_text.h"
#include "image_digest.h"
#include "standard_streams.h"

ExitStatus check_output_file(const QString &path, bool force, Console &console)
{
    const QFileInfo info(path);
    const QString shown = shown_file_name(path);
    // A FIFO would block the job (and Ctrl-C with it); a device or a
    // directory cannot take an image that later replaces it whole.
    if (info.exists() && !info.isFile()) {
        console.problem(QStringLiteral("%1 is not a regular file (%2): give the name of a file to write, "
                                       "or - for standard output.")
                            .arg(shown, info.isDir() ? QStringLiteral("a directory")
                                                     : QStringLiteral("a FIFO, a device or a socket")));
        return EXIT_FAILED;
    }
    if (info.exists() && !force) {
        console.problem(QStringLiteral("%1 already exists: give --force to overwrite it.").arg(shown));
        return EXIT_FAILED;
    }
    if (!info.absoluteDir().exists()) {
        console.problem(QStringLiteral("The directory of %1 does not exist.").arg(shown));
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

ExitStatus prepare_image_output(const QString &file, bool force, Console &console, ImageOutput &output)
{
    if (file != QLatin1String("-")) {
        output.shownName = shown_file_name(file);
        output.jobFile = file;
        return check_output_file(file, force, console);
    }
    if (is_terminal(stdout)) {
        console.problem(QStringLiteral("Standard output is a terminal: send it to a file or a pipe, "
                                       "or give a FILE."));
        return EXIT_FAILED;
    }
    output.temporary = std::make_unique<QTemporaryDir>();
    if (!output.temporary->isValid()) {
        console.problem(QStringLiteral("No temporary directory could be made for the image: %1")
                            .arg(output.temporary->errorString()));
        return EXIT_FAILED;
    }
    output.shownName = QStringLiteral("-");
    output.jobFile = output.temporary->filePath(QStringLiteral("image"));
    console.giveStandardOutputToImage();
    return EXIT_OK;
}

bool deliver_image(const ImageOutput &output, Console &console)
{
    if (!output.toStandardOutput())
        return true;
    QFile image(output.jobFile);
    if (!image.open(QIODevice::ReadOnly)) {
        console.problem(QStringLiteral("The image could not be read back: %1").arg(image.errorString()));
        return false;
    }
    constexpr qint64 kChunk = 1 << 20;
    while (!image.atEnd()) {
        const QByteArray chunk = image.read(kChunk);
        if (chunk.isEmpty() && image.error() != QFileDevice::NoError) {
            console.problem(QStringLiteral("The image could not be read back: %1").arg(image.errorString()));
            return false;
        }
        if (!console.imageBytes(chunk)) {
            console.problem(QStringLiteral("The image could not be written to standard output."));
            return false;
        }
    }
    return true;
}

ExitStatus check_input_file(const QString &path, qint64 &size, Console &console)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        console.problem(QStringLiteral("%1 does not exist.").arg(shown_file_name(path)));
        return EXIT_FAILED;
    }
    if (!info.isFile() || !info.isReadable()) {
        console.problem(QStringLiteral("%1 is not a readable regular file.").arg(shown_file_name(path)));
        return EXIT_FAILED;
    }
    size = info.size();
    return EXIT_OK;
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

void print_digest(const QString &shownName, const ImageDigestResult &digest, Console &console)
{
    console.result(QStringLiteral("File:   %1").arg(shownName));
    console.result(QStringLiteral("Size:   %1 bytes").arg(digest.size));
    console.result(QStringLiteral("CRC32:  %1").arg(crc32_text(digest.crc32)));
    console.result(QStringLiteral("SHA-1:  %1").arg(digest.sha1));
}
