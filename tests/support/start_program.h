#pragma once
// Starting a program of ours from a test. Under wine a start now and then
// fails ("Process failed to start: Internal error.": the new process died
// while wine set it up); such a program never ran, so starting it again
// changes nothing a test checks.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>

inline void start_program(QProcess &process, const QString &program, const QStringList &args)
{
    for (int attempt = 1;; ++attempt) {
        process.start(program, args);
        if (process.waitForStarted(30000) || process.error() != QProcess::FailedToStart || attempt == 3)
            return;
        qWarning("%s did not start (%s); starting it again", qPrintable(program), qPrintable(process.errorString()));
    }
}
