#pragma once
// Checks on the user's files before any device work, and the names and
// summaries the transfer commands print about them.

#include <QDateTime>
#include <QString>

#include "console.h"
#include "exit_status.h"
#include "job_run.h"

// EXIT_OK when path may be written: absent, or present and force given.
ExitStatus check_output_file(const QString &path, bool force, Console &console);

// EXIT_OK when path is a readable file; its size goes to size.
ExitStatus check_input_file(const QString &path, qint64 &size, Console &console);

// "<dir>/<base>.backup-YYYYMMDD-HHMMSS.<suffix>" beside file, with "-2", "-3"
// ... added until the name is free; the suffix is "sav" when file has none.
QString backup_path_for(const QString &file, const QDateTime &when);

// The exit status for a job that did not succeed, its reason and what it left
// behind (an incomplete file, an erased chip) shown.
ExitStatus failed_job_status(const FinishedJob &job, const QString &what, Console &console);

struct DumpDigest;
// Digests a finished output file; false (reason shown) when it does not hold
// exactly expectedSize bytes.
bool digest_output_file(const QString &path, qint64 expectedSize, Console &console, DumpDigest &digest);
// Its path, size, CRC32 and SHA-1 as result lines.
void print_digest(const QString &path, const DumpDigest &digest, Console &console);
