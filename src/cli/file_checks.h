#pragma once
// Checks on the user's files before any device work, and the names and
// summaries the transfer commands print about them.

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "cli/exit_status.h"
#include "cli/job_run.h"
#include "cli/terminal_console.h"
#include "jobs/user_file_checks.h"

// EXIT_OK when path may be written: absent, or a regular file and force
// given. Anything else (a FIFO, a device, a directory) is refused.
ExitStatus check_output_file(const QString &path, bool force, TerminalConsole &console);

// FILE names a directory that exists (or a link to one): the image goes into
// it under the name the cartridge's header suggests.
bool names_directory(const QString &file);

// The file in directory named name (a name made from the cartridge's
// serial); it then goes through the same checks as a name the user gave.
// EXIT_FAILED, the reason shown, when the header names no game (name empty).
ExitStatus name_in_directory(const QString &directory, const std::string &name, TerminalConsole &console,
                             QString &file);

// Where a command that writes an image puts it: the user's file, or with
// FILE "-" a file in a temporary directory that is copied to standard output
// once the job has succeeded.
struct ImageOutput {
    QString shownName;  // "-" for standard output, else the file name escaped
    QString jobFile;    // the file the job writes
    std::unique_ptr<QTemporaryDir> temporary;
    bool toStandardOutput() const { return bool(temporary); }
};

// Checks file as check_output_file does, or for "-" that standard output is
// not a terminal, and fills output. For "-", the folders of earlier runs that
// were killed are removed first, with a note.
ExitStatus prepare_image_output(const QString &file, bool force, TerminalConsole &console, ImageOutput &output);

// For standard output, copies the finished image there; false (reason
// shown) when that failed. Nothing to do for a file.
bool deliver_image(const ImageOutput &output, TerminalConsole &console);

// EXIT_OK when path is a readable regular file; its size goes to size.
ExitStatus check_input_file(const QString &path, qint64 &size, TerminalConsole &console);

// EXIT_OK unless path is on the volume of the device the session holds
// (user_file_on_device); then the reason is shown. The jobs refuse their own
// files so; this is for the other files a command writes (its report).
ExitStatus check_off_device(const DeviceSession &session, const QString &path, FileRole role, TerminalConsole &console);

// "Standard output received SENT of the TOTAL bytes of the image: ...".
QString sent_line(qint64 sent, qint64 total);

// failed_job_status for a job that wrote output, and for standard output the
// news that nothing went there.
ExitStatus failed_image_status(const FinishedJob &job, const QString &what, const ImageOutput &output,
                               TerminalConsole &console);

// The exit status for a job that did not succeed, its reason and what it left
// behind (an incomplete file, an erased chip) shown.
ExitStatus failed_job_status(const FinishedJob &job, const QString &what, TerminalConsole &console);

struct ImageDigestResult;
// Its shown name, size, CRC32 and SHA-1 as result lines.
void print_digest(const QString &shownName, const ImageDigestResult &digest, TerminalConsole &console);
// The same without the file's line: size and hashes.
void print_digest_lines(const ImageDigestResult &digest, TerminalConsole &console);
