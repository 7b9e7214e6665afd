#include "cli/run_report.h"

#include <QFileInfo>

#include "cli/file_checks.h"
#include "jobs/outcome_texts.h"
#include "text/printable_text.h"
#include "text/user_file_name.h"

ExitStatus check_report_file(const QString &path, const QString &imageFile, bool force, TerminalConsole &console)
{
    if (!imageFile.isEmpty() && QFileInfo(path).absoluteFilePath() == QFileInfo(imageFile).absoluteFilePath()) {
        console.problem(
            QStringLiteral("The report cannot go to the image's own file %1.").arg(printable_file_name(path)));
        return EXIT_USAGE;
    }
    return check_output_file(path, force, console);
}

bool read_report_device(DeviceSession &session, TerminalConsole &console, const CartHeader &header, ReportDevice &facts)
{
    if (read_report_device(session, header, facts))
        return true;
    console.problem(outcome_text(JobOutcome::DeviceLost));
    return false;
}

bool write_report(const QString &path, const QJsonObject &report, TerminalConsole &console)
{
    bool nameTooLong = false;
    if (write_report_file(path, report, &nameTooLong)) {
        console.note(QStringLiteral("Report: %1").arg(printable_file_name(path)));
        return true;
    }
    console.problem(report_not_written_line(printable_file_name(path), nameTooLong));
    return false;
}

QString report_not_written_line(const QString &shownPath, bool nameTooLong)
{
    return QStringLiteral("The report could not be written to %1%2.")
        .arg(shownPath, nameTooLong ? QStringLiteral(" (the name is too long)") : QString());
}
