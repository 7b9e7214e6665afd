#include "dat/dat_file.h"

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

}  // namespace

QString dat_format_name(DatFile::Format format)
{
    return format == DatFile::LogiqxXml ? QStringLiteral("Logiqx XML") : QStringLiteral("clrmamepro text");
}

bool dat_size_allowed(const QString &path, qint64 size, QString &error)
{
    if (size <= LARGEST_DAT_BYTES)
        return true;
    //: %2 the file's size, %3 the largest a DAT may be, both in bytes.
    error = QCoreApplication::translate("DatFile", "%1: %2 bytes, larger than a DAT may be (%3 bytes): not read")
                .arg(path)
                .arg(size)
                .arg(LARGEST_DAT_BYTES);
    return false;
}

bool read_dat_file(const QString &path, DatFile &dat, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QCoreApplication::translate("DatFile", "%1: cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    if (!dat_size_allowed(path, file.size(), error))
        return false;
    // One byte past the limit tells a file that grew since its size was taken.
    const QByteArray content = file.read(LARGEST_DAT_BYTES + 1);
    if (!dat_size_allowed(path, content.size(), error))
        return false;
    return read_dat_content(path, content, dat, error);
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
