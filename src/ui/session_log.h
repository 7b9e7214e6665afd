#pragma once
// The session log: every console line, stamped with the time it was shown,
// appended to one file a day in the per-user state folder, so that the last
// lines of a window that was closed, or killed, outlive it.

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <functional>

class SessionLog
{
    Q_DECLARE_TR_FUNCTIONS(SessionLog)
public:
    // Day files kept: the newest, today's counted among them.
    static constexpr int kKeptDays = 7;

    // $XDG_STATE_HOME/cartkit/logs ($XDG_STATE_HOME when absolute, else
    // ~/.local/state); %LOCALAPPDATA%\cartkit\logs on Windows. Whether or
    // not it exists yet.
    static QString folder();

    // Logs into folder, "cartkit-YYYY-MM-DD.log" for each day; now gives the
    // local time of each line (the system clock when empty). Removes the day
    // files beyond the newest kKeptDays.
    explicit SessionLog(const QString &folder, std::function<QDateTime()> now = {});

    // Appends each line of text with its time, to the disk at once. Empty
    // lines are left out. False when it could not be written.
    bool append(const QString &text);
    // What the console says after the first line that could not be written.
    QString failureLine() const;

private:
    QString dayFile(const QDate &day) const;
    void removeOldDays(const QDate &today);
    bool openFor(const QDate &day);

    QString folder_;
    std::function<QDateTime()> now_;
    QFile file_;
    QDate day_;
};
