// Logiqx XML: <datafile> with a <header> (name, description, version) and
// one <game> (or <machine>) per title holding <rom .../> entries.
#include <QCoreApplication>
#include <QXmlStreamReader>

#include "dat/dat_entry.h"
#include "dat/dat_file.h"

namespace {

void read_header(QXmlStreamReader &xml, DatFile &dat)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("name"))
            dat.name = xml.readElementText(QXmlStreamReader::SkipChildElements);
        else if (xml.name() == QLatin1String("description"))
            dat.description = xml.readElementText(QXmlStreamReader::SkipChildElements);
        else if (xml.name() == QLatin1String("version"))
            dat.version = xml.readElementText(QXmlStreamReader::SkipChildElements);
        else
            xml.skipCurrentElement();
    }
}

// One <rom/>, its attributes in any order.
bool read_rom(QXmlStreamReader &xml, const QString &game, DatFile &dat, QString &error)
{
    const QXmlStreamAttributes a = xml.attributes();
    DatRomTexts t;
    t.game = game;
    t.name = a.value(QLatin1String("name")).toString();
    t.size = a.value(QLatin1String("size")).toString();
    t.crc = a.value(QLatin1String("crc")).toString();
    t.md5 = a.value(QLatin1String("md5")).toString();
    t.sha1 = a.value(QLatin1String("sha1")).toString();
    t.sha256 = a.value(QLatin1String("sha256")).toString();
    t.status = a.value(QLatin1String("status")).toString();
    xml.skipCurrentElement();
    return add_dat_rom(t, dat, error);
}

}  // namespace

bool parse_logiqx_xml(const QByteArray &content, DatFile &dat, int &errorLine, QString &error)
{
    QXmlStreamReader xml(content);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("datafile")) {
        errorLine = int(xml.lineNumber());
        error = xml.hasError() ? xml.errorString()
                               : QCoreApplication::translate("DatFile", "the XML is not a <datafile>");
        return false;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("header")) {
            read_header(xml, dat);
        } else if (xml.name() == QLatin1String("game") || xml.name() == QLatin1String("machine")) {
            const QString game = xml.attributes().value(QLatin1String("name")).toString();
            while (xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("rom")) {
                    xml.skipCurrentElement();
                } else if (!read_rom(xml, game, dat, error)) {
                    errorLine = int(xml.lineNumber());
                    return false;
                }
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    // Anything after the root is read too, so that a damaged tail shows.
    while (!xml.atEnd() && !xml.hasError())
        xml.readNext();
    if (xml.hasError()) {
        errorLine = int(xml.lineNumber());
        error = xml.errorString();
        return false;
    }
    return true;
}
