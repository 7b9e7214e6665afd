#pragma once
// Starting a program of ours from a test, and waiting for its end, in the two
// ways that hold under wine as well as on Windows.

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtGlobal>

// Under wine a start now and then fails ("Process failed to start: Internal
// error.": the new process died while wine set it up); such a program never
// ran, so starting it again changes nothing a test checks.
inline void start_program(QProcess &process, const QString &program, const QStringList &args)
{
    for (int attempt = 1;; ++attempt) {
        process.start(program, args);
        if (process.waitForStarted(30000) || process.error() != QProcess::FailedToStart || attempt == 3)
            return;
        qWarning("%s did not start (%s); starting it again", qPrintable(program), qPrintable(process.errorString()));
    }
}

// True once the program has ended, false when timeoutMs passes first.
// QProcess on Windows also waits for the end on a thread-pool thread, and
// waitForFinished() cancels that wait when it sees the end first; wine 8 may
// still run the cancelled wait's callback, on memory Qt has freed by then (a
// crash in a thread-pool thread, seen in CI). Through the event loop Qt takes
// the end from that callback, so nothing is left to cancel.
inline bool wait_for_end(QProcess &process, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QEventLoop loop;
        QObject::connect(&process, &QProcess::stateChanged, &loop, &QEventLoop::quit);
        QTimer::singleShot(int(deadline.remainingTime()), &loop, &QEventLoop::quit);
        loop.exec();
    }
    return process.state() == QProcess::NotRunning;
}
