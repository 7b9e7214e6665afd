#include "image_json.h"

#include <QFileInfo>

#include "escaped_text.h"

namespace {

const char *hash_key(DatHash hash)
{
    switch (hash) {
    case DatHash::Sha256: return "sha256";
    case DatHash::Sha1: return "sha1";
    case DatHash::Md5: return "md5";
    case DatHash::Crc32: break;
    }
    return "crc32";
}

// "match", "none", or the hash that disagrees: "sha256Mismatch", "sha1Mismatch", "md5Mismatch".
QString match_name(const DatMatch &match)
{
    switch (match.kind) {
    case DatMatch::Match: return QStringLiteral("match");
    case DatMatch::HashMismatch: return QLatin1String(hash_key(match.hash)) + QLatin1String("Mismatch");
    case DatMatch::NoMatch: break;
    }
    return QStringLiteral("none");
}

QJsonValue text_or_null(const QString &text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

QJsonObject match_json(const DatMatch &match)
{
    QJsonObject o;
    o["match"] = match_name(match);
    // Which hash confirmed the match, or disagreed.
    o["hash"] = match.kind == DatMatch::NoMatch ? QJsonValue() : QJsonValue(QLatin1String(hash_key(match.hash)));
    const DatRom *rom = match.rom;
    o["game"] = rom ? QJsonValue(rom->game) : QJsonValue();
    o["rom"] = rom ? QJsonValue(rom->name) : QJsonValue();
    o["status"] = rom ? text_or_null(rom->status) : QJsonValue();
    o["badDump"] = rom && rom->badDump();
    o["datName"] = match.dat ? text_or_null(match.dat->name) : QJsonValue();
    o["datVersion"] = match.dat ? text_or_null(match.dat->version) : QJsonValue();
    o["datFile"] = match.dat ? QJsonValue(shown_file_name(QFileInfo(match.dat->path).fileName())) : QJsonValue();
    return o;
}

} // namespace

const char *verdict_name(ChecksumVerdict::Kind kind)
{
    switch (kind) {
    case ChecksumVerdict::Ok: return "OK";
    case ChecksumVerdict::Mismatch: return "MISMATCH";
    case ChecksumVerdict::NotChecked: break;
    }
    return "not checked";
}

QJsonObject image_json(const QString &shown, const ImageDigestResult &digest, const DatIndex &dats,
                       const DatMatch &match)
{
    QJsonObject o;
    o["file"] = shown;
    o["readable"] = true;
    o["size"] = digest.size;
    o["crc32"] = crc32_text(digest.crc32);
    o["md5"] = digest.md5;
    o["sha1"] = digest.sha1;
    o["sha256"] = digest.sha256;
    o["headerChecksum"] = QLatin1String(verdict_name(digest.verdict.kind));
    o["headerChecksumText"] = verdict_text(digest.verdict);
    o["dat"] = dats.datCount() > 0 ? QJsonValue(match_json(match)) : QJsonValue();
    return o;
}
