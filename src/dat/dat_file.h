#pragma once
// Databases of known good dumps (DAT files) as users obtain them: Logiqx XML
// and the clrmamepro text format, told apart by their content.
//
// A QtCore module of its own: the XML wants a real XML reader
// (QXmlStreamReader), which the Qt-free cartridge knowledge cannot use, and
// these are the users' files, not knowledge of the cartridges.

#include <QString>
#include <QVector>

struct DatRom {
    QString game;  // the title the entry belongs to
    QString name;  // the ROM's own name
    qint64 size = 0;
    quint32 crc32 = 0;
    QString md5;  // each hash lower-case hex; empty when the DAT gives none
    QString sha1;
    QString sha256;
    QString status;  // as the DAT gives it ("verified", "baddump", ...); empty when none
    bool badDump() const { return status.compare(QLatin1String("baddump"), Qt::CaseInsensitive) == 0; }
};

struct DatFile {
    enum Format { LogiqxXml, ClrMameProText };
    QString path;
    Format format = LogiqxXml;
    QString name;
    QString description;
    QString version;
    QVector<DatRom> roms;  // only entries with a size and a CRC32
};

// "Logiqx XML" or "clrmamepro text".
QString dat_format_name(DatFile::Format format);

// The largest DAT read. The WonderSwan DATs are far below it; a file past it
// would hold millions of entries, a gigabyte in memory and seconds of parsing
// on every verify, so it is refused before anything of it is parsed.
constexpr qint64 LARGEST_DAT_BYTES = 64 * 1024 * 1024;

// False when a DAT of size bytes is too large to read, error then saying
// "<path>: " its size and the limit.
bool dat_size_allowed(const QString &path, qint64 size, QString &error);

// Reads a DAT of either format, refusing one too large as above. On a fault, false and error says
// "<path>:<line>: <what>"; dat is then left unspecified. Unknown elements,
// attributes and fields are skipped.
bool read_dat_file(const QString &path, DatFile &dat, QString &error);
// The same for content already read from path, so that what is checked is
// exactly what is kept.
bool read_dat_content(const QString &path, const QByteArray &content, DatFile &dat, QString &error);

// The two readers, for text already in memory; line numbers count from 1.
bool parse_logiqx_xml(const QByteArray &content, DatFile &dat, int &errorLine, QString &error);
bool parse_clrmamepro_text(const QByteArray &content, DatFile &dat, int &errorLine, QString &error);
