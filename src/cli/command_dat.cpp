/*
 * Installs, lists and removes DATs in the folder that dat_folder() names. Adding takes each given
 * path through a size check, a read, a parse and a comparison with what the target name already
 * holds, and writes last, so a refusal leaves the installed DATs as they were. Listing and
 * removing both start from installed_dat_paths() and parse the files afresh, with no state kept
 * between calls.
 */
#include "cli/commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "cli/file_checks.h"
#include "dat/dat_folder.h"
#include "dat/dat_match_text.h"
#include "text/printable_text.h"

namespace {

// The file name a DAT keeps in the folder: its own when the folder's
// loader will take it, else with the suffix of its format added.
QString installed_name(const QString &path, const DatFile &dat)
{
    const QString name = QFileInfo(path).fileName();
    if (is_dat_file_name(name))
        return name;
    // The suffix is appended, not swapped: if the loader refuses list.txt, a Logiqx XML DAT is
    // kept as list.txt.xml and one of another format as list.txt.dat.
    return name + (dat.format == DatFile::LogiqxXml ? QStringLiteral(".xml") : QStringLiteral(".dat"));
}

QString summary(const DatFile &dat)
{
    const int entries = dat.roms.size();
    return QStringLiteral("%1 (%2, %3 %4)")
        .arg(dat_title(dat), dat_format_name(dat.format))
        .arg(entries)
        .arg(entries == 1 ? QStringLiteral("entry") : QStringLiteral("entries"));
}

bool read_whole(const QString &path, QByteArray &content, TerminalConsole &console)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        console.problem(QStringLiteral("%1 cannot be read: %2").arg(printable_file_name(path), file.errorString()));
        return false;
    }
    // readAll() has no failure value of its own: a read that breaks off returns the bytes it got.
    // The error state has to be asked afterwards, or a cut-short DAT would pass as whole.
    content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        console.problem(QStringLiteral("%1 cannot be read: %2").arg(printable_file_name(path), file.errorString()));
        return false;
    }
    return true;
}

// Checks one DAT and copies it into folder: whole or not at all (a
// temporary file renamed over the name), and never over another DAT of the
// same name unless forced.
bool add_dat(const QString &path, const QString &folder, bool force, TerminalConsole &console)
{
    const QString shown = printable_file_name(path);
    qint64 size = 0;
    QByteArray content;
    QString error;
    if (check_input_file(path, size, console) != EXIT_OK)
        return false;
    // Judged by the size from the check above, before the content is loaded, so that a file over
    // the limit is not read into memory first.
    if (!dat_size_allowed(shown, size, error)) {
        console.problem(QStringLiteral("Not added: %1").arg(error));
        return false;
    }
    if (!read_whole(path, content, console))
        return false;
    // What is checked is the very content that is kept.
    DatFile dat;
    if (!read_dat_content(shown, content, dat, error)) {
        console.problem(QStringLiteral("Not added: %1").arg(error));
        return false;
    }
    if (dat.roms.isEmpty()) {
        console.problem(QStringLiteral("Not added: %1 holds no entry with a size and a CRC32.").arg(shown));
        return false;
    }
    const QString target = QDir(folder).filePath(installed_name(path, dat));
    const QString shownTarget = printable_file_name(target);
    const QFileInfo existing(target);
    const bool replacing = existing.exists();
    if (replacing) {
        QByteArray installed;
        // force has not been looked at yet, so a directory or an unreadable file under this name
        // stops the add even with --force.
        if (!existing.isFile() || !read_whole(target, installed, console)) {
            console.problem(QStringLiteral("Not added: %1 is in the way.").arg(shownTarget));
            return false;
        }
        // Adding the same bytes again succeeds without --force and leaves the file untouched; only
        // different content gets as far as the force test.
        if (installed == content) {
            console.result(QStringLiteral("Already installed: %1: %2").arg(summary(dat), shownTarget));
            return true;
        }
        if (!force) {
            console.problem(QStringLiteral("Not added: %1 already holds a different DAT: give --force to replace it.")
                                .arg(shownTarget));
            return false;
        }
    }
    QSaveFile out(target);
    // The three steps stop at the first that fails. Until commit() succeeds the target keeps its
    // old content, and QSaveFile drops its temporary file when it goes out of scope. Comparing the
    // count from write() with the full size makes a short write a failure too.
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit()) {
        console.problem(QStringLiteral("Not added: %1 could not be written: %2").arg(shownTarget, out.errorString()));
        return false;
    }
    console.result(
        QStringLiteral("%1: %2: %3")
            .arg(replacing ? QStringLiteral("Replaced") : QStringLiteral("Added"), summary(dat), shownTarget));
    return true;
}

// A default QJsonValue is null, so a DAT without a version is listed with a null "version" instead
// of an empty string, and the key is present either way.
QJsonValue text_or_null(const QString &text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

}  // namespace

ExitStatus run_dat_add(const CliOptions &options, TerminalConsole &console)
{
    const QString folder = dat_folder();
    if (!QDir().mkpath(folder)) {
        console.problem(QStringLiteral("The DAT folder %1 could not be made.").arg(printable_file_name(folder)));
        return EXIT_FAILED;
    }
    bool allAdded = true;
    // add_dat() stands left of && so that it runs for each path. With the operands swapped, a
    // first file that fails would keep the second from being tried. One failure among several
    // still gives EXIT_FAILED, though the others stay installed.
    for (const QString &path : options.files)
        allAdded = add_dat(path, folder, options.force, console) && allAdded;
    return allAdded ? EXIT_OK : EXIT_FAILED;
}

ExitStatus run_dat_list(const CliOptions &options, TerminalConsole &console)
{
    const QString folder = dat_folder();
    QJsonArray dats;
    QJsonArray skipped;
    const QStringList paths = installed_dat_paths();
    if (!options.json)
        console.result(QStringLiteral("Folder: %1").arg(printable_file_name(folder)));
    for (const QString &path : paths) {
        const QString file = printable_file_name(QFileInfo(path).fileName());
        DatFile dat;
        QString error;
        if (!read_dat_file(path, dat, error)) {
            // Told in JSON mode as well, besides the entry in "skipped". A DAT that cannot be read
            // does not change the exit status.
            console.problem(dat_skipped_line(error));
            skipped.append(QJsonObject{{"file", file}, {"error", error}});
            continue;
        }
        if (options.json) {
            dats.append(QJsonObject{{"file", file},
                                    {"name", text_or_null(dat.name)},
                                    {"description", text_or_null(dat.description)},
                                    {"version", text_or_null(dat.version)},
                                    {"format", dat_format_name(dat.format)},
                                    {"entries", dat.roms.size()}});
        } else {
            console.result(QStringLiteral("%1: %2").arg(file, summary(dat)));
        }
    }
    if (options.json) {
        const QJsonObject o{{"folder", printable_file_name(folder)}, {"dats", dats}, {"skipped", skipped}};
        console.result(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    } else if (paths.isEmpty()) {
        // Goes by the files found, not by those that parsed: a folder with one unreadable DAT
        // shows its skipped line and not this one.
        console.result(QStringLiteral("No DAT is installed."));
    }
    return EXIT_OK;
}

ExitStatus run_dat_remove(const CliOptions &options, TerminalConsole &console)
{
    const QString &name = options.file;
    const QStringList paths = installed_dat_paths();
    QStringList chosen;
    for (const QString &path : paths) {
        // File names are compared first and win over DAT names. A match replaces the list instead
        // of adding to it, so this pass never leaves more than one file chosen.
        if (QFileInfo(path).fileName() == name)
            chosen = QStringList{path};
    }
    if (chosen.isEmpty()) {
        for (const QString &path : paths) {
            DatFile dat;
            QString error;
            // Reached when no file name matched. A DAT that does not parse is passed over without
            // a message, so it can be removed by its file name but not by its DAT name.
            if (read_dat_file(path, dat, error) && dat.name == name)
                chosen << path;
        }
    }
    const QString shownName = printable_file_name(name);
    if (chosen.isEmpty()) {
        console.problem(QStringLiteral("No installed DAT has the file name or DAT name %1 ('cartkit-cli dat list' "
                                       "shows them).")
                            .arg(shownName));
        return EXIT_FAILED;
    }
    // Two files may carry the same DAT name, say a.dat and b.xml. Neither is removed; their file
    // names are shown, and giving one of them settles it in the first pass.
    if (chosen.size() > 1) {
        QStringList files;
        for (const QString &path : chosen)
            files << printable_file_name(QFileInfo(path).fileName());
        console.problem(QStringLiteral("%1 is the name of %2 installed DATs (%3): give the file name of the one "
                                       "to remove.")
                            .arg(shownName)
                            .arg(chosen.size())
                            .arg(files.join(QStringLiteral(", "))));
        return EXIT_FAILED;
    }
    QFile file(chosen.first());
    if (!file.remove()) {
        console.problem(
            QStringLiteral("%1 could not be removed: %2").arg(printable_file_name(chosen.first()), file.errorString()));
        return EXIT_FAILED;
    }
    console.result(QStringLiteral("Removed: %1").arg(printable_file_name(chosen.first())));
    return EXIT_OK;
}
