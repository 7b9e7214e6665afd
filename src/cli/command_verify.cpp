#include "commands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "dat_lookup.h"
#include "dat_match_text.h"
#include "user_file_name.h"
#include "file_checks.h"
#include "image_digest.h"
#include "image_json.h"
#include "installed_dats.h"
#include "run_report.h"

namespace {

// A DAT lists the image, and not as a bad dump; with no DAT to ask, the
// header checksum is the only judge.
bool is_good(const ImageDigestResult &digest, const DatIndex &dats, const DatMatch &match)
{
    if (dats.datCount() == 0)
        return digest.verdict.kind == ChecksumVerdict::Ok;
    return match.vouches();
}

} // namespace

ExitStatus run_verify(const CliOptions &options, Console &console)
{
    if (!options.report.isEmpty()) {
        for (const QString &path : options.files) {
            const ExitStatus status = check_report_file(options.report, path, options.force, console);
            if (status != EXIT_OK)
                return status;
        }
    }
    RunReport report(QStringLiteral("verify"));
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
            images.append(unreadable_image_json(shown));
            report.addUnreadable(shown);
            continue;
        }
        ImageDigestResult digest;
        if (!digest_file(path, digest)) {
            console.problem(QStringLiteral("%1 could not be read to its end.").arg(shown));
            unreadable = true;
            images.append(unreadable_image_json(shown));
            report.addUnreadable(shown);
            continue;
        }
        const DatMatch match = look_up_image(dats, digest);
        const bool good = is_good(digest, dats, match);
        allGood = allGood && good;
        // Read from a file, not a cartridge: no reads to tell of.
        const ImageFacts facts{shown, digest, &dats, match, good, std::nullopt};
        report.addImage(facts);
        if (options.json) {
            images.append(image_json(facts));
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
    if (!options.report.isEmpty() && !write_report(options.report, report.json(), console))
        return EXIT_FAILED;
    if (unreadable)
        return EXIT_FAILED;
    return allGood ? EXIT_OK : EXIT_MISMATCH;
}
