#include "cli/commands.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

#include "cart/header_standing.h"
#include "cart/mirror_period.h"
#include "cli/file_checks.h"
#include "cli/installed_dats.h"
#include "cli/run_report.h"
#include "dat/dat_match_text.h"
#include "jobs/dat_lookup.h"
#include "jobs/image_digest.h"
#include "jobs/image_json.h"
#include "text/printable_text.h"

namespace {

// The ROM size the header states when the file is not that size, else 0.
int stated_size_differing(const ImageDigestResult &digest)
{
    if (judge_image_header(digest.header) != ImageHeader::Game)
        return 0;
    const int stated = digest.header.game.romBytes;
    return digest.size == stated ? 0 : stated;
}

// A DAT lists this very file, whole, by a hash that a chance agreement of
// the CRC32 cannot give.
bool dats_list_whole_file(const DatMatch &match)
{
    return match.vouches() && match.hash != DatHash::Crc32;
}

// The whole file is judged: it must be a cartridge's image and of the size
// its header states, unless a DAT lists it whole by a strong hash. Then a
// DAT lists it, and not as a bad dump; with no DAT to ask, the header
// checksum is the only judge.
bool is_good(const ImageDigestResult &digest, const DatIndex &dats, const DatMatch &match)
{
    if (judge_image_header(digest.header) == ImageHeader::NotACartridge)
        return false;
    if (stated_size_differing(digest) != 0 && !dats_list_whole_file(match))
        return false;
    if (dats.datCount() == 0)
        return digest.verdict.kind == ChecksumVerdict::Ok;
    return match.vouches();
}

// The line for a file that is not the size its header states.
QString size_line(const ImageDigestResult &digest, const DatMatch &match)
{
    const QString sizes = QStringLiteral("the header states %1 bytes, the file holds %2")
                              .arg(stated_size_differing(digest))
                              .arg(digest.size);
    if (dats_list_whole_file(match))
        return QStringLiteral("Header size: %1; a DAT lists the whole file by its %2")
            .arg(sizes, dat_hash_name(match.hash));
    return QStringLiteral("Header size: MISMATCH: %1").arg(sizes);
}

// For an overdump, a file that repeats its start: the period and the
// digests of the ROM, the first period. False for any other file. The file
// is small enough to look at whole (no cartridge is larger).
bool overdump_rom(const QString &path, qint64 &period, ImageDigestResult &rom)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    const std::optional<int64_t> found = mirror_period(data, bytes.size());
    if (!found)
        return false;
    ImageDigest digest;
    digest.add(data, int(*found));
    rom = digest.finish();
    period = *found;
    return true;
}

// What verify came to over the files so far.
struct VerifyTally {
    bool unreadable = false;
    bool allGood = true;
    bool firstBlock = true;  // no file's lines printed yet
    QJsonArray images;       // for --json
};

// The report may go to its file, which is none of the images.
ExitStatus check_report_for_images(const CliOptions &options, TerminalConsole &console)
{
    if (options.report.isEmpty())
        return EXIT_OK;
    for (const QString &path : options.files) {
        const ExitStatus status = check_report_file(options.report, path, options.force, console);
        if (status != EXIT_OK)
            return status;
    }
    return EXIT_OK;
}

// The file's digests; false, the reason shown, when it is not read whole.
bool digest_image(const QString &path, const QString &shown, ImageDigestResult &digest, TerminalConsole &console)
{
    qint64 size = 0;
    if (check_input_file(path, size, console) != EXIT_OK)
        return false;
    // No cartridge is larger, so a larger file is not read at all.
    if (size > LARGEST_ROM_BYTES) {
        console.problem(QStringLiteral("%1 is not read: its %2 bytes are more than the largest cartridge holds "
                                       "(%3 bytes), so it is not a cartridge image.")
                            .arg(shown)
                            .arg(size)
                            .arg(LARGEST_ROM_BYTES));
        return false;
    }
    if (!digest_file(path, digest)) {
        console.problem(QStringLiteral("%1 could not be read to its end.").arg(shown));
        return false;
    }
    return true;
}

// An image's lines: the whole file's digests, for an overdump its ROM's,
// then the checks and the verdict.
void print_image(const ImageFacts &facts, const ImageDigestResult &whole, qint64 period, const DatIndex &dats,
                 TerminalConsole &console)
{
    const ImageDigestResult &rom = facts.digest;
    print_digest(facts.shown, whole, console);
    if (facts.wholeFile) {
        console.result(QCoreApplication::translate("ImageDigest", "Overdump: %1.").arg(mirror_line(period)));
        console.result(QStringLiteral("The ROM, the first %1 bytes:").arg(period));
        print_digest_lines(rom, console);
    }
    console.result(QStringLiteral("Header checksum: %1").arg(verdict_text(rom.verdict)));
    if (stated_size_differing(rom) != 0)
        console.result(size_line(rom, facts.match));
    if (dats.datCount() > 0)
        console.result(dat_match_line(facts.match));
    console.result(*facts.good ? QStringLiteral("Verdict: good") : QStringLiteral("Verdict: NOT GOOD"));
}

// One file judged, told and added to the report and the tally.
void verify_image(const QString &path, const CliOptions &options, const DatIndex &dats, RunReport &report,
                  VerifyTally &tally, TerminalConsole &console)
{
    const QString shown = printable_file_name(path);
    ImageDigestResult digest;
    if (!digest_image(path, shown, digest, console)) {
        tally.unreadable = true;
        tally.images.append(unreadable_image_json(shown));
        report.addUnreadable(shown);
        return;
    }
    // An overdump is judged by its ROM, the first period, with the whole
    // file's digests beside it; unless a DAT lists the whole file as it is.
    qint64 period = 0;
    ImageDigestResult rom = digest;
    const bool overdump = !dats_list_whole_file(look_up_image(dats, digest)) && overdump_rom(path, period, rom);
    const DatMatch match = look_up_image(dats, rom);
    const bool good = is_good(rom, dats, match);
    tally.allGood = tally.allGood && good;
    // Read from a file, not a cartridge: no reads to tell of.
    const ImageFacts facts{shown,
                           rom,
                           &dats,
                           match,
                           good,
                           std::nullopt,
                           overdump ? std::optional<ImageDigestResult>(digest) : std::nullopt};
    report.addImage(facts);
    if (options.json) {
        tally.images.append(image_json(facts));
        return;
    }
    if (!tally.firstBlock)
        console.result(QString());
    tally.firstBlock = false;
    print_image(facts, digest, period, dats, console);
}

}  // namespace

ExitStatus run_verify(const CliOptions &options, TerminalConsole &console)
{
    const ExitStatus status = check_report_for_images(options, console);
    if (status != EXIT_OK)
        return status;
    RunReport report(QStringLiteral("verify"));
    DatIndex dats;
    load_dats_for_judging(dats, console);
    VerifyTally tally;
    for (const QString &path : options.files)
        verify_image(path, options, dats, report, tally, console);
    if (options.json) {
        const QJsonObject o{{"datsLoaded", dats.datCount()}, {"images", tally.images}};
        console.result(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    }
    if (!options.report.isEmpty() && !write_report(options.report, report.json(), console))
        return EXIT_FAILED;
    if (tally.unreadable)
        return EXIT_FAILED;
    return tally.allGood ? EXIT_OK : EXIT_MISMATCH;
}
