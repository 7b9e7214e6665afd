#include "dat_file.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// The first character that is not white space, after a UTF-8 byte order mark.
char first_significant(const QByteArray &content)
{
    int i = content.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < content.size() && QChar::isSpace(uchar(content[i])))
        ++i;
    return i < content.size() ? content[i] : '\0';
}

} // namespace

QString dat_format_name(DatFile::Format format)
{
    return format == DatFile::LogiqxXml ? QStringLiteral("Logiqx XML") : QStringLiteral("clrmamepro text");
}

bool read_dat_file(const QString &path, DatFile &dat, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QCoreApplication::translate("DatFile", "%1: cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    return read_dat_content(path, file.readAll(), dat, error);
}

bool read_dat_content(const QString &path, const QByteArray &content, DatFile &dat, QString &error)
{
    dat = DatFile();
    dat.path = path;
    int line = 0;
    QString what;
    bool ok;
    const char first = first_significant(content);
    if (first == '<') {
        dat.format = DatFile::LogiqxXml;
        ok = parse_logiqx_xml(content, dat, line, what);
    } else if (first != '\0') {
        dat.format = DatFile::ClrMameProText;
        ok = parse_clrmamepro_text(content, dat, line, what);
    } else {
        ok = false;
        line = 1;
        what = QCoreApplication::translate("DatFile", "the file is empty");
    }
    if (!ok)
        error = QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(what);
    return ok;
}
