#pragma once
// The command line's side of the report (--report, and a backup's): the
// checks on its file, and the lines that say where it went or why not.

#include <QJsonObject>
#include <QString>

#include "cli/exit_status.h"
#include "cli/terminal_console.h"
#include "jobs/report_json.h"

// EXIT_OK when the report may go to path: as for an image output (absent,
// or a regular file with force), and not the image's own file.
ExitStatus check_report_file(const QString &path, const QString &imageFile, bool force, TerminalConsole &console);

// read_report_device(), the lost device said.
bool read_report_device(DeviceSession &session, TerminalConsole &console, const CartHeader &header,
                        ReportDevice &facts);

// write_report_file(), and a line that says where the report went or why it
// could not go there.
bool write_report(const QString &path, const QJsonObject &report, TerminalConsole &console);

// The problem line for a report that could not be written to the file shown
// as shownPath; nameTooLong: the system refused the name's length.
QString report_not_written_line(const QString &shownPath, bool nameTooLong);
