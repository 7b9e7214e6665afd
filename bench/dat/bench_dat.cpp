// Loading a DAT of 50,000 entries, in each format, and looking images up in
// the index built from it. Prints figures; not a test.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "dat/dat_index.h"

namespace {

constexpr int kEntries = 50000;

// The product wraps modulo 2^32 and the factor is odd, so no two entries share a CRC: 0 gives 0, 1
// gives 0x9e3779b1.
quint32 crc_of(int i)
{
    return quint32(i) * 2654435761u;
}

// Forty hex digits, the length of a SHA-1: the CRC padded to eight digits and repeated five times.
QString sha1_of(int i)
{
    return QString::number(crc_of(i), 16).rightJustified(8, '0').repeated(5);
}

QByteArray xml_dat()
{
    QByteArray s = "<?xml version=\"1.0\"?>\n<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
                   "\"http://www.logiqx.com/Dats/datafile.dtd\">\n<datafile>\n<header><name>bench</name>"
                   "<version>1</version></header>\n";
    // Each arg call fills the lowest numbered marker left, everywhere it occurs, so the calls must
    // follow the numbers. Sizes run from 131072 (entry 0) to 16777216 (entry 7), then start over.
    for (int i = 0; i < kEntries; ++i)
        s += QStringLiteral("<game name=\"Game %1 (Japan) (Rev 1)\"><description>Game %1</description>"
                            "<rom name=\"Game %1.wsc\" size=\"%2\" crc=\"%3\" md5=\"00\" sha1=\"%4\"/></game>\n")
                 .arg(i)
                 .arg(131072 << (i % 8))
                 .arg(crc_of(i), 8, 16, QLatin1Char('0'))
                 .arg(sha1_of(i))
                 .toUtf8();
    return s + "</datafile>\n";
}

QByteArray text_dat()
{
    QByteArray s = "clrmamepro (\n\tname \"bench\"\n\tversion 1\n)\n";
    // The names, sizes and hashes equal those of xml_dat, so measure can use the same lookups for
    // either format.
    for (int i = 0; i < kEntries; ++i)
        s += QStringLiteral("game (\n\tname \"Game %1 (Japan) (Rev 1)\"\n\tregion \"Japan\"\n\trom ( name \"Game "
                            "%1.wsc\" size %2 crc %3 md5 00 sha1 %4 )\n)\n\n")
                 .arg(i)
                 .arg(131072 << (i % 8))
                 .arg(crc_of(i), 8, 16, QLatin1Char('0'))
                 .arg(sha1_of(i))
                 .toUtf8();
    return s;
}

// Sorts its own copy, which must not be empty; an even count gives the upper of the two middle
// values.
qint64 median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int measure(const char *format, const QString &path)
{
    // Wall time, and processor time, which a busy machine disturbs less.
    std::vector<qint64> loads, loadCpu;
    DatIndex index;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer clock;
        clock.start();
        const std::clock_t cpu = std::clock();
        DatIndex fresh;
        QStringList errors;
        fresh.load({path}, errors);
        // Both times are kept in microseconds and become milliseconds only when printed.
        loadCpu.push_back(qint64(std::clock() - cpu) * 1000000 / CLOCKS_PER_SEC);
        loads.push_back(clock.nsecsElapsed() / 1000);
        if (!errors.isEmpty() || fresh.datCount() != 1 || fresh.dat(0).roms.size() != kEntries) {
            std::fprintf(stderr, "%s: %s\n", format, qPrintable(errors.join('\n')));
            return 1;
        }
        // The first index is kept for the lookups below; the move comes after both clocks are
        // read, so it counts in no figure.
        if (round == 0)
            index = std::move(fresh);
    }
    // Made before the clock starts, so that formatting the strings is not timed as lookup.
    std::vector<QString> sha1s;
    for (int e = 0; e < kEntries; ++e)
        sha1s.push_back(sha1_of(e));
    const int lookups = 1000000;
    int found = 0;
    QElapsedTimer clock;
    clock.start();
    const std::clock_t cpu = std::clock();
    for (int i = 0; i < lookups; ++i) {
        // kEntries is even, so e is odd exactly when i is: odd entries are asked for with their
        // own CRC, even ones with its lowest bit flipped, while size and SHA-1 stay the entry's.
        const int e = i % kEntries;
        // Every other lookup misses, as most dumps of unknown images do.
        const quint32 crc = i % 2 ? crc_of(e) : crc_of(e) ^ 1u;
        found += index.find(ImageKeys{131072 << (e % 8), crc, QString(), sha1s[size_t(e)], QString()}).kind
                 == DatMatch::Match;
    }
    const double perLookupNs = double(clock.nsecsElapsed()) / lookups;
    const double perLookupCpuNs = double(std::clock() - cpu) * 1e9 / CLOCKS_PER_SEC / lookups;
    std::printf("%s DAT of %d entries: load and index %.1f ms (processor %.1f ms; medians of 5), "
                "lookup %.0f ns (processor %.0f ns; %d of %d found)\n",
                format, kEntries, double(median(loads)) / 1000.0, double(median(loadCpu)) / 1000.0, perLookupNs,
                perLookupCpuNs, found, lookups);
    // Exactly 500,000 hits are required, so a match on a flipped CRC fails the run as a missed
    // entry does.
    return found == lookups / 2 ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString xml = dir.filePath("bench.xml"), text = dir.filePath("bench.dat");
    QFile x(xml), t(text);
    if (!x.open(QIODevice::WriteOnly) || x.write(xml_dat()) < 0 || !t.open(QIODevice::WriteOnly)
        || t.write(text_dat()) < 0)
        return 1;
    // Closing flushes what QFile still buffers, before measure loads the files by path.
    x.close();
    t.close();
    // The bitwise or runs both formats even when one fails.
    return measure("Logiqx XML", xml) | measure("clrmamepro text", text);
}
