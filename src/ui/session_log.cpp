#include "ui/session_log.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include "text/printable_text.h"
#ifdef Q_OS_WIN
#include "jobs/save_vault.h"
#endif

namespace {

const QRegularExpression &day_file_pattern()
{
    static const QRegularExpression pattern(QStringLiteral("^cartkit-\\d{4}-\\d{2}-\\d{2}\\.log$"));
    return pattern;
}

}  // namespace

QString SessionLog::folder()
{
#ifdef Q_OS_WIN
    // Windows keeps state and data alike in %LOCALAPPDATA%: beside the vault.
    return QFileInfo(save_vault_folder()).path() + QStringLiteral("/logs");
#else
    // A relative XDG_STATE_HOME is invalid and is ignored.
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base = QDir::isAbsolutePath(state) ? state : QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/cartkit/logs");
#endif
}

SessionLog::SessionLog(const QString &folder, std::function<QDateTime()> now)
    : folder_(folder), now_(now ? std::move(now) : [] { return QDateTime::currentDateTime(); })
{
    removeOldDays(now_().date());
}

QString SessionLog::dayFile(const QDate &day) const
{
    return folder_ + QStringLiteral("/cartkit-") + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".log");
}

void SessionLog::removeOldDays(const QDate &today)
{
    QDir dir(folder_);
    QStringList days;
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        if (day_file_pattern().match(name).hasMatch())
            days << name;
    // Today's file is about to be written: it counts among those kept.
    const QString todays = QFileInfo(dayFile(today)).fileName();
    if (!days.contains(todays))
        days << todays;
    days.sort();
    // Names begin with their day, so the first in name order are the oldest.
    for (int i = 0; i + kKeptDays < days.size(); ++i)
        dir.remove(days[i]);
}

bool SessionLog::openFor(const QDate &day)
{
    if (file_.isOpen() && day == day_)
        return true;
    file_.close();
    day_ = day;
    QDir().mkpath(folder_);
    file_.setFileName(dayFile(day));
    return file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

bool SessionLog::append(const QString &text)
{
    const QDateTime now = now_();
    QByteArray lines;
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        // A blank line only spaces the console out.
        if (line.trimmed().isEmpty())
            continue;
        // A file name or a device's answer must not start a line of its own.
        lines += now.toString(QStringLiteral("HH:mm:ss ")).toUtf8()
                 + QByteArray::fromStdString(line_safe_text(line.toStdString())) + '\n';
    }
    if (lines.isEmpty())
        return true;
    // Written through at once: the window may be killed at any line.
    return openFor(now.date()) && file_.write(lines) == lines.size() && file_.flush();
}

QString SessionLog::failureLine() const
{
    //: %1 the session log's file, %2 why it could not be written.
    return tr("The session log %1 could not be written (%2): the console's lines from here on are not kept in it.")
        .arg(printable_file_name(QDir::toNativeSeparators(file_.fileName())), file_.errorString());
}
