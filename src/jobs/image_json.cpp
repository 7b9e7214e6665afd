/*
 * Turns the facts about one image into a JSON object by running tables of fields over them; a row
 * holds a key, its meaning in words and a function that gets the value. image_json() applies the
 * outer table, whose wholeFile and dat rows apply further tables to one part of the facts, and the
 * match table does the same for a weaker entry. Such nested rows also list their sub-keys from the
 * table that writes them. A value that is absent becomes null and keeps its key, except good,
 * which is left out. An unreadable image bypasses the tables.
 */
#include "jobs/image_json.h"

#include <QFileInfo>

#include "text/printable_text.h"

namespace {

// Shared by the field table and unreadable_image_json(), so the two kinds of object cannot drift
// apart in these keys.
constexpr char kFileKey[] = "file";
constexpr char kReadableKey[] = "readable";

// Returns a string literal, so the pointer stays valid for the whole run. Crc32 leaves the switch
// and shares the last return with a value outside the named cases.
const char *hash_key(DatHash hash)
{
    switch (hash) {
    case DatHash::Sha256:
        return "sha256";
    case DatHash::Sha1:
        return "sha1";
    case DatHash::Md5:
        return "md5";
    case DatHash::Crc32:
        break;
    }
    return "crc32";
}

// "match", "none", or the hash that disagrees: "sha256Mismatch", "sha1Mismatch", "md5Mismatch".
QString match_name(const DatMatch &match)
{
    switch (match.kind) {
    case DatMatch::Match:
        return QStringLiteral("match");
    case DatMatch::HashMismatch:
        // The name is put together from the hash's key: Sha1 gives "sha1" and then "Mismatch", so
        // "sha1Mismatch".
        return QLatin1String(hash_key(match.hash)) + QLatin1String("Mismatch");
    case DatMatch::NoMatch:
        break;
    }
    return QStringLiteral("none");
}

// An empty text is written as null, not as "", so absence has one form in the JSON.
QJsonValue text_or_null(const QString &text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

// The parameter value is a plain function pointer, so a lambda passed here must not capture. It is
// called only when there is an entry, which lets it take a reference and skip a null test.
QJsonValue rom_or_null(const DatMatch &m, QJsonValue (*value)(const DatRom &rom))
{
    return m.rom ? value(*m.rom) : QJsonValue();
}

QJsonValue dat_or_null(const DatMatch &m, QJsonValue (*value)(const DatFile &dat))
{
    return m.dat ? value(*m.dat) : QJsonValue();
}

QJsonValue dat_file_name(const DatFile &dat)
{
    // The directories are cut off first: "/dats/a.dat" is shown as "a.dat".
    return QJsonValue(printable_file_name(QFileInfo(dat.path).fileName()));
}

// These rows dereference weakerRom and weakerDat untested. The "weaker" row applies the table once
// weakerRom is set, so a DatMatch that sets weakerRom must set weakerDat too.
const std::vector<JsonField<DatMatch>> kWeakerFields = {
    {"hash", "the hash it agrees on (\"crc32\": it gives none)",
     [](const DatMatch &m) { return QJsonValue(QLatin1String(hash_key(m.weakerHash))); }},
    {"game", "its game", [](const DatMatch &m) { return QJsonValue(m.weakerRom->game); }},
    {"datFile", "the file name of its DAT", [](const DatMatch &m) { return dat_file_name(*m.weakerDat); }},
};

const std::vector<JsonField<ImageDigestResult>> kWholeFileFields = {
    {"size", "in bytes", [](const ImageDigestResult &d) { return QJsonValue(d.size); }},
    {"crc32", "its CRC32", [](const ImageDigestResult &d) { return QJsonValue(crc32_text(d.crc32)); }},
    {"md5", "its MD5", [](const ImageDigestResult &d) { return QJsonValue(d.md5); }},
    {"sha1", "its SHA-1", [](const ImageDigestResult &d) { return QJsonValue(d.sha1); }},
    {"sha256", "its SHA-256", [](const ImageDigestResult &d) { return QJsonValue(d.sha256); }},
};

// The rows must also work for a match without an entry, where rom and dat are null. The texts then
// become null, but badDump becomes false, because its test yields a bool.
const std::vector<JsonField<DatMatch>> kMatchFields = {
    {"match", "\"match\", \"none\", or the hash that disagrees: \"sha256Mismatch\", \"sha1Mismatch\", \"md5Mismatch\"",
     [](const DatMatch &m) { return QJsonValue(match_name(m)); }},
    {"hash", "the hash that confirmed the match or disagreed (\"crc32\": the entry gives none), null for none",
     [](const DatMatch &m) {
         // The hash member holds some value even when nothing matched, so kind decides; without
         // this test the JSON would name a hash that confirmed nothing.
         return m.kind == DatMatch::NoMatch ? QJsonValue() : QJsonValue(QLatin1String(hash_key(m.hash)));
     }},
    {"game", "the entry's game",
     [](const DatMatch &m) { return rom_or_null(m, [](const DatRom &r) { return QJsonValue(r.game); }); }},
    {"rom", "the entry's ROM name",
     [](const DatMatch &m) { return rom_or_null(m, [](const DatRom &r) { return QJsonValue(r.name); }); }},
    {"status", "the entry's status, as the DAT gives it",
     [](const DatMatch &m) { return rom_or_null(m, [](const DatRom &r) { return text_or_null(r.status); }); }},
    {"badDump", "true when the entry is a known bad dump",
     [](const DatMatch &m) { return QJsonValue(m.rom && m.rom->badDump()); }},
    {"datName", "the name of the DAT that holds the entry",
     [](const DatMatch &m) { return dat_or_null(m, [](const DatFile &d) { return text_or_null(d.name); }); }},
    {"datVersion", "its version",
     [](const DatMatch &m) { return dat_or_null(m, [](const DatFile &d) { return text_or_null(d.version); }); }},
    {"datFile", "its file name", [](const DatMatch &m) { return dat_or_null(m, dat_file_name); }},
    {"weaker", "for a mismatch, the entry that agrees on a weaker hash, outweighed; else null:",
     [](const DatMatch &m) { return m.weakerRom ? QJsonValue(json_object(kWeakerFields, m)) : QJsonValue(); },
     [] { return json_keys(kWeakerFields); }},
};

}  // namespace

const char *verdict_name(ChecksumVerdict::Kind kind)
{
    switch (kind) {
    case ChecksumVerdict::Ok:
        return "OK";
    case ChecksumVerdict::Mismatch:
        return "MISMATCH";
    case ChecksumVerdict::NotChecked:
        break;
    }
    return "not checked";
}

const std::vector<JsonField<ImageFacts>> &image_fields()
{
    // Built at the first call and kept, so the returned reference stays valid and later calls
    // share one table.
    static const std::vector<JsonField<ImageFacts>> fields = {
        {kFileKey, "the image's file name", [](const ImageFacts &f) { return QJsonValue(f.shown); }},
        {kReadableKey, "false when it could not be read; then no other key follows",
         [](const ImageFacts &) { return QJsonValue(true); }},
        {"size", "in bytes", [](const ImageFacts &f) { return QJsonValue(f.digest.size); }},
        {"crc32", "lower-case hex, as the other hashes",
         [](const ImageFacts &f) { return QJsonValue(crc32_text(f.digest.crc32)); }},
        {"md5", "the MD5", [](const ImageFacts &f) { return QJsonValue(f.digest.md5); }},
        {"sha1", "the SHA-1", [](const ImageFacts &f) { return QJsonValue(f.digest.sha1); }},
        {"sha256", "the SHA-256", [](const ImageFacts &f) { return QJsonValue(f.digest.sha256); }},
        {"headerChecksum", "\"OK\", \"MISMATCH\" or \"not checked\"",
         [](const ImageFacts &f) { return QJsonValue(QLatin1String(verdict_name(f.digest.verdict.kind))); }},
        {"headerChecksumText", "that verdict as the results print it",
         [](const ImageFacts &f) { return QJsonValue(verdict_text(f.digest.verdict)); }},
        {"headerRomBytes", "the ROM size the header states, in bytes; null when it states none",
         [](const ImageFacts &f) {
             const int stated = f.digest.header.game.romBytes;
             return stated != 0 ? QJsonValue(stated) : QJsonValue();
         }},
        {"wholeFile",
         "for an overdump (a file that repeats its ROM: size and the hashes above are the ROM's, the file's first "
         "period), the whole file; else null:",
         [](const ImageFacts &f) {
             // For a 1 MiB ROM stored twice in a 2 MiB file, the outer size is 1048576 and the
             // size in here is 2097152.
             return f.wholeFile ? QJsonValue(json_object(kWholeFileFields, *f.wholeFile)) : QJsonValue();
         },
         [] { return json_keys(kWholeFileFields); }},
        {"dat", "null when no DAT is loaded, else what the DATs say of the image:",
         [](const ImageFacts &f) {
             // The pointer dats must be set by the caller, as its default is null and it is not
             // tested here. With a DAT loaded but no entry found, the object is still written,
             // with match "none"; null is kept for no DAT at all.
             return f.dats->datCount() > 0 ? QJsonValue(json_object(kMatchFields, f.match)) : QJsonValue();
         },
         [] { return json_keys(kMatchFields); }},
        {"good", "verify: true when the image is good; dump leaves it out",
         [](const ImageFacts &f) { return f.good ? QJsonValue(*f.good) : QJsonValue(QJsonValue::Undefined); }},
    };
    return fields;
}

QJsonObject image_json(const ImageFacts &facts)
{
    // Without a verdict the good row yields Undefined, not null: a QJsonObject drops a key that is
    // given Undefined, while null would keep it.
    return json_object(image_fields(), facts);
}

QJsonObject unreadable_image_json(const QString &shown)
{
    return {{QLatin1String(kFileKey), shown}, {QLatin1String(kReadableKey), false}};
}
