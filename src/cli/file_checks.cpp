#include "cli/file_checks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "cli/cartridge_probe.h"
#include "cli/standard_streams.h"
#include "jobs/device_advice.h"
#include "jobs/image_digest.h"
#include "jobs/outcome_texts.h"
#include "jobs/user_file_checks.h"
#include "platform/platform.h"
#include "text/printable_text.h"

ExitStatus check_output_file(const QString &path, bool force, TerminalConsole &console)
{
    const QFileInfo info(path);
    const QString shown = printable_file_name(path);
    const platform::PathKind kind = user_file_kind(path);
    if (kind == platform::PathKind::Directory || kind == platform::PathKind::Special) {
        console.problem(QStringLiteral("%1 is not a regular file (%2): give the name of a file to write, "
                                       "or - for standard output.")
                            .arg(shown, kind == platform::PathKind::Directory
                                            ? QStringLiteral("a directory")
                                            : QStringLiteral("a FIFO, a device or a socket")));
        return EXIT_FAILED;
    }
    // A dangling link counts too: writing through it would create its target.
    if ((info.exists() || info.isSymLink()) && !force) {
        console.problem(QStringLiteral("%1 already exists: give --force to overwrite it.").arg(shown));
        return EXIT_FAILED;
    }
    if (!info.absoluteDir().exists()) {
        console.problem(QStringLiteral("The directory of %1 does not exist.").arg(shown));
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

bool names_directory(const QString &file)
{
    return file != QLatin1String("-") && QFileInfo(file).isDir();
}

ExitStatus name_in_directory(const QString &directory, const std::string &name, TerminalConsole &console, QString &file)
{
    if (name.empty()) {
        console.problem(QStringLiteral("The cartridge's header names no game, so no file name can be made in %1: "
                                       "give the name of a file.")
                            .arg(printable_file_name(directory)));
        return EXIT_FAILED;
    }
    file = QDir(directory).filePath(QString::fromStdString(name));
    return EXIT_OK;
}

namespace {

const char *const kImageFolderPrefix = "cartkit-cli-";

// The folders "cartkit-cli-PID-XXXXXX" of image outputs whose programs are no
// longer running.
void remove_dead_image_folders(const QDir &root, TerminalConsole &console)
{
    const QString prefix = QLatin1String(kImageFolderPrefix);
    for (const QString &entry : root.entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const int dash = entry.indexOf(QLatin1Char('-'), prefix.size());
        bool number = false;
        const qint64 writer = entry.mid(prefix.size(), dash - prefix.size()).toLongLong(&number);
        if (dash < 0 || !number || writer == platform::process_id() || platform::process_running(writer))
            continue;
        const QString path = root.filePath(entry);
        if (QDir(path).removeRecursively())
            console.note(removed_leftover_text(path));
    }
}

}  // namespace

ExitStatus prepare_image_output(const QString &file, bool force, TerminalConsole &console, ImageOutput &output)
{
    if (file != QLatin1String("-")) {
        output.shownName = printable_file_name(file);
        output.jobFile = file;
        return check_output_file(file, force, console);
    }
    if (is_terminal(stdout)) {
        console.problem(QStringLiteral("Standard output is a terminal: send it to a file or a pipe, "
                                       "or give a FILE."));
        return EXIT_FAILED;
    }
    // Named by this process, so that a later run can tell the folder of one
    // that was killed (no cleanup survives SIGKILL) from one still running.
    const QDir temporaryRoot(QDir::tempPath());
    remove_dead_image_folders(temporaryRoot, console);
    output.temporary = std::make_unique<QTemporaryDir>(temporaryRoot.filePath(
        QLatin1String(kImageFolderPrefix) + QString::number(platform::process_id()) + QStringLiteral("-XXXXXX")));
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

bool deliver_image(const ImageOutput &output, TerminalConsole &console)
{
    if (!output.toStandardOutput())
        return true;
    QFile image(output.jobFile);
    if (!image.open(QIODevice::ReadOnly)) {
        console.problem(QStringLiteral("The image could not be read back: %1").arg(image.errorString()));
        return false;
    }
    constexpr qint64 kChunk = 1 << 20;
    qint64 sent = 0;
    while (!image.atEnd()) {
        const QByteArray chunk = image.read(kChunk);
        if (chunk.isEmpty() && image.error() != QFileDevice::NoError) {
            console.problem(QStringLiteral("The image could not be read back: %1").arg(image.errorString()));
            console.problem(sent_line(sent, image.size()));
            return false;
        }
        const long long taken = console.imageBytes(chunk);
        sent += taken;
        if (taken < chunk.size()) {
            console.problem(QStringLiteral("The image could not be written to standard output."));
            console.problem(sent_line(sent, image.size()));
            return false;
        }
    }
    return true;
}

QString sent_line(qint64 sent, qint64 total)
{
    return QStringLiteral("Standard output received %1 of the %2 bytes of the image: it is incomplete.")
        .arg(sent)
        .arg(total);
}

ExitStatus failed_image_status(const FinishedJob &job, const QString &what, const ImageOutput &output,
                               TerminalConsole &console)
{
    const ExitStatus status = failed_job_status(job, what, console);
    // The image goes out only once it is whole.
    if (output.toStandardOutput())
        console.problem(QStringLiteral("Nothing was written to standard output."));
    return status;
}

ExitStatus check_input_file(const QString &path, qint64 &size, TerminalConsole &console)
{
    const QFileInfo info(path);
    const platform::PathKind kind = user_file_kind(path);
    if (kind == platform::PathKind::Missing) {
        console.problem(QStringLiteral("%1 does not exist.").arg(printable_file_name(path)));
        return EXIT_FAILED;
    }
    if (kind != platform::PathKind::Regular || !info.isReadable()) {
        console.problem(QStringLiteral("%1 is not a readable regular file.").arg(printable_file_name(path)));
        return EXIT_FAILED;
    }
    size = info.size();
    return EXIT_OK;
}

ExitStatus check_off_device(const DeviceSession &session, const QString &path, FileRole role, TerminalConsole &console)
{
    if (!user_file_on_device(session, path, role))
        return EXIT_OK;
    console.problem(
        outcome_text(role == FileRole::Input ? JobOutcome::InputOnDevice : JobOutcome::OutputOnDevice, path));
    return EXIT_FAILED;
}

ExitStatus failed_job_status(const FinishedJob &job, const QString &what, TerminalConsole &console)
{
    const JobResult &result = job.result;
    ExitStatus status = EXIT_FAILED;
    if (result.outcome == JobOutcome::NoDevice) {
        // A device directory's fault is the job's own advice too: said once,
        // unless quiet kept the job's lines back.
        const QString message = no_device_message();
        if (console.quiet() || message != DeviceAdvice::noDevice(result.scanMiss))
            console.problem(message);
        status = EXIT_NO_DEVICE;
    } else if (result.outcome == JobOutcome::Unstable) {
        // The job's lines say which banks and where the first read is kept.
        status = EXIT_MISMATCH;
    } else if (!result.mismatchOffsets.empty()) {
        QStringList offsets;
        for (int offset : result.mismatchOffsets)
            offsets << QString::number(offset);
        console.problem(QStringLiteral("Verification failed: the cartridge differs from the file in the "
                                       "bank(s) at byte offset %1.")
                            .arg(offsets.join(QStringLiteral(", "))));
        status = EXIT_MISMATCH;
    } else {
        console.problem(job.interrupted || result.outcome == JobOutcome::Cancelled
                            ? QStringLiteral("%1 was interrupted.").arg(what)
                            : QStringLiteral("%1 failed.").arg(what));
    }
    // Last, also under -q: what the job left (a kept .part, an erased chip),
    // in its own words; nothing else repeats it.
    for (const QString &line : result.closingLines)
        console.problem(line);
    return status;
}

void print_digest(const QString &shownName, const ImageDigestResult &digest, TerminalConsole &console)
{
    console.result(QStringLiteral("File:   %1").arg(shownName));
    print_digest_lines(digest, console);
}

void print_digest_lines(const ImageDigestResult &digest, TerminalConsole &console)
{
    console.result(QStringLiteral("Size:   %1 bytes").arg(digest.size));
    console.result(QStringLiteral("CRC32:  %1").arg(crc32_text(digest.crc32)));
    console.result(QStringLiteral("MD5:    %1").arg(digest.md5));
    console.result(QStringLiteral("SHA-1:  %1").arg(digest.sha1));
    console.result(QStringLiteral("SHA-256: %1").arg(digest.sha256));
}
