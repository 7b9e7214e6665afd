#include "commands.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "dat_match_text.h"
#include "user_file_name.h"
#include "file_checks.h"
#include "image_digest.h"
#include "installed_dats.h"

namespace {

const char *verdict_name(ChecksumVerdict::Kind kind)
{
    switch (kind) {
    case ChecksumVerdict::Ok: return "OK";
    case ChecksumVerdict::Mismatch: return "MISMATCH";
    case ChecksumVerdict::NotChecked: break;
    }
    return "not checked";
}

const char *match_name(DatMatch::Kind kind)
{
    switch (kind) {
    case DatMatch::Match: return "match";
    case DatMatch::Sha1Mismatch: return "sha1Mismatch";
    case DatMatch::NoMatch: break;
    }
    return "none";
}

// A DAT lists the image, and not as a bad dump; with no DAT to ask, the
// header checksum is the only judge.
bool is_good(const ImageDigestResult &digest, const DatIndex &dats, const DatMatch &match)
{
    if (dats.datCount() == 0)
        return digest.verdict.kind == ChecksumVerdict::Ok;
    return match.kind == DatMatch::Match && !match.rom->badDump();
}

QJsonValue text_or_null(const QString &text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

QJsonObject match_json(const DatMatch &match)
{
    QJsonObject o;
    o["match"] = QLatin1String(match_name(match.kind));
    const DatRom *rom = match.rom;
    o["game"] = rom ? QJsonValue(rom->game) : QJsonValue();
    o["rom"] = rom ? QJsonValue(rom->name) : QJsonValue();
    o["status"] = rom ? text_or_null(rom->status) : QJsonValue();
    o["badDump"] = rom && rom->badDump();
    o["datName"] = match.dat ? text_or_null(match.dat->name) : QJsonValue();
    o["datVersion"] = match.dat ? text_or_null(match.dat->version) : QJsonValue();
    o["datFile"] = match.dat ? QJsonValue(printable_file_name(QFileInfo(match.dat->path).fileName())) : QJsonValue();
    return o;
}

QJsonObject image_json(const QString &shown, const ImageDigestResult &digest, const DatIndex &dats,
                       const DatMatch &match, bool good)
{
    QJsonObject o;
    o["file"] = shown;
    o["readable"] = true;
    o["size"] = digest.size;
    o["crc32"] = crc32_text(digest.crc32);
    o["sha1"] = digest.sha1;
    o["headerChecksum"] = QLatin1String(verdict_name(digest.verdict.kind));
    o["headerChecksumText"] = verdict_text(digest.verdict);
    o["dat"] = dats.datCount() > 0 ? QJsonValue(match_json(match)) : QJsonValue();
    o["good"] = good;
    return o;
}

} // namespace

ExitStatus run_verify(const CliOptions &options, Console &console)
{
    DatIndex dats;
    load_dats_for_judging(dats, console);
    bool unreadable = false;
    bool allGood = true;
    bool firstBlock = true;
    QJsonArray images;
    for (const QString &path : options.files) {
        const QString shown = printable_file_name(path);
        qint64 size = 0;
        if (check_input_file(path, size, console) != EXIT_OK) {
            unreadable = true;
            images.append(QJsonObject{{"file", shown}, {"readable", false}});
            continue;
        }
        ImageDigestResult digest;
        if (!digest_file(path, digest)) {
            console.problem(QStringLiteral("%1 could not be read to its end.").arg(shown));
            unreadable = true;
            images.append(QJsonObject{{"file", shown}, {"readable", false}});
            continue;
        }
        const DatMatch match = dats.find(digest.size, digest.crc32, digest.sha1);
        const bool good = is_good(digest, dats, match);
        allGood = allGood && good;
        if (options.json) {
            images.append(image_json(shown, digest, dats, match, good));
            continue;
        }
        if (!firstBlock)
            console.result(QString());
        firstBlock = false;
        print_digest(shown, digest, console);
        console.result(QStringLiteral("Header checksum: %1").arg(verdict_text(digest.verdict)));
        if (dats.datCount() > 0)
            console.result(dat_match_line(match));
        console.result(good ? QStringLiteral("Verdict: good") : QStringLiteral("Verdict: NOT GOOD"));
    }
    if (options.json) {
        const QJsonObject o{{"datsLoaded", dats.datCount()}, {"images", images}};
        console.result(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    }
    if (unreadable)
        return EXIT_FAILED;
    return allGood ? EXIT_OK : EXIT_MISMATCH;
}
