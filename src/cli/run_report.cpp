#include "run_report.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSysInfo>

#include "info_json.h"
#include "escaped_text.h"
#include "file_checks.h"
#include "output_file.h"
#include "user_file_name.h"

namespace {

// The ten bytes as they stand on the cartridge, in order.
QString header_bytes_text(const HeaderFields &h)
{
    const uint8_t bytes[HEADER_SIZE] = {h.publisherId, h.colorFlag,    h.gameId, h.version, h.romSizeCode,
                                        h.saveTypeCode, h.flags,       h.mapper, uint8_t(h.checksum & 0xFF),
                                        uint8_t(h.checksum >> 8)};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), HEADER_SIZE).toHex());
}

QJsonObject platform_json()
{
    return {{"system", QSysInfo::prettyProductName()},
            {"kernel", QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion()},
            {"cpu", QSysInfo::currentCpuArchitecture()}};
}

} // namespace

ExitStatus check_report_file(const QString &path, const QString &imageFile, bool force, Console &console)
{
    if (!imageFile.isEmpty() && QFileInfo(path).absoluteFilePath() == QFileInfo(imageFile).absoluteFilePath()) {
        console.problem(QStringLiteral("The report cannot go to the image's own file %1.").arg(shown_file_name(path)));
        return EXIT_USAGE;
    }
    return check_output_file(path, force, console);
}

RunReport::RunReport(const QString &command) : command_(command), started_(QDateTime::currentDateTimeUtc())
{
    clock_.start();
}

void RunReport::addImage(QJsonObject image, const ImageDigestResult &digest, const std::optional<ReportReads> &reads)
{
    QJsonObject header = header_json(digest.header);
    header["bytes"] = header_bytes_text(digest.header.bytes);
    image["header"] = header;
    image["passes"] = reads ? QJsonValue(reads->passes) : QJsonValue();
    if (reads) {
        QJsonArray unstable;
        for (int bank : reads->unstableBanks)
            unstable.append(bank);
        image["unstableBanks"] = unstable;
    } else {
        image["unstableBanks"] = QJsonValue();
    }
    images_.append(image);
}

void RunReport::addUnreadable(const QString &shownName)
{
    images_.append(QJsonObject{{"file", shownName}, {"readable", false}});
}

QJsonObject RunReport::json() const
{
    QJsonObject o;
    o["program"] = QJsonObject{{"name", QCoreApplication::applicationName()},
                               {"version", QCoreApplication::applicationVersion()}};
    o["platform"] = platform_json();
    o["command"] = command_;
    o["started"] = started_.toString(Qt::ISODateWithMs);
    o["durationSeconds"] = double(clock_.elapsed()) / 1000.0;
    QJsonValue device;
    if (device_)
        device = QJsonObject{{"firmwareId", device_->firmwareId},
                             {"flash", device_->chip.present ? QJsonValue(flash_json(device_->chip)) : QJsonValue()}};
    o["device"] = device;
    o["images"] = images_;
    return o;
}

bool write_report(const QString &path, const QJsonObject &report, Console &console)
{
    const QByteArray text = QJsonDocument(report).toJson(QJsonDocument::Indented);
    OutputFile out(user_file_name(path).toStdString());
    if (out.isOpen() && out.write(reinterpret_cast<const unsigned char *>(text.constData()), text.size())
        && out.commit()) {
        console.note(QStringLiteral("Report: %1").arg(shown_file_name(path)));
        return true;
    }
    console.problem(QStringLiteral("The report could not be written to %1%2.")
                        .arg(shown_file_name(path),
                             out.nameTooLong() ? QStringLiteral(" (the name is too long)") : QString()));
    return false;
}
