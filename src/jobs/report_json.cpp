/*
 * Turns the facts of one run into a JSON object and writes it to a file. Tables pair a key and its
 * help text with a function that fetches the value; json_object walks them for the report and
 * json_keys for the help, so a key added to a table shows up in both. RunReport starts its clock
 * when constructed, takes the device and images as they come, and builds the object when json is
 * called. read_report_device fills in the device's part from an open session.
 */
#include "jobs/report_json.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSysInfo>

#include "cart/save_probe.h"
#include "device/discovery.h"
#include "jobs/info_json.h"
#include "platform/output_file.h"
#include "text/printable_text.h"
#include "text/user_file_name.h"

namespace {

using ImageField = JsonField<ImageFacts>;
using RunField = JsonField<RunFacts>;

// The ten bytes as they stand on the cartridge, in order.
QString header_bytes_text(const HeaderFields &h)
{
    // The checksum goes in low byte first: 0x1234 ends the text as "3412".
    const uint8_t bytes[HEADER_SIZE] = {h.publisherId,
                                        h.colorFlag,
                                        h.gameId,
                                        h.version,
                                        h.romSizeCode,
                                        h.saveTypeCode,
                                        h.flags,
                                        h.mapper,
                                        uint8_t(h.checksum & 0xFF),
                                        uint8_t(h.checksum >> 8)};
    // The length is given explicitly, so a zero byte among the ten does not cut the text short.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), HEADER_SIZE).toHex());
}

// What the report's header holds beyond info --json's.
const std::vector<ImageField> kHeaderAddedFields = {
    {"bytes", "the ten bytes in hex, in order",
     [](const ImageFacts &f) { return QJsonValue(header_bytes_text(f.digest.header.bytes)); }},
};

QJsonValue header_with_bytes(const ImageFacts &f)
{
    // Starting from info --json's object keeps the two headers alike; only the added keys are
    // merged in.
    QJsonObject header = header_json(f.digest.header);
    const QJsonObject added = json_object(kHeaderAddedFields, f);
    for (auto it = added.begin(); it != added.end(); ++it)
        header.insert(it.key(), it.value());
    return header;
}

QJsonValue unstable_banks(const ImageFacts &f)
{
    // Null means the image was not read from a cartridge, while an empty array means it was and no
    // bank differed.
    if (!f.reads)
        return QJsonValue();
    QJsonArray banks;
    for (int bank : f.reads->unstableBanks)
        banks.append(bank);
    return banks;
}

QJsonValue read_differences(const ImageFacts &f)
{
    if (!f.reads)
        return QJsonValue();
    QJsonArray differences;
    // If two reads gave 0x41 at an offset and a third gave 0x43, its values hold {"value": 65,
    // "reads": 2} and {"value": 67, "reads": 1}.
    for (const ReadDifference &difference : f.reads->differences) {
        QJsonArray values;
        for (const auto &[value, reads] : difference.values)
            values.append(QJsonObject{{"value", int(value)}, {"reads", reads}});
        // JSON numbers are doubles in Qt, which hold whole numbers exactly up to 2^53, far beyond
        // an offset in a ROM image.
        differences.append(QJsonObject{{"offset", double(difference.offset)}, {"values", values}});
    }
    return differences;
}

// An image in the report: verify --json's keys and how it was read.
const std::vector<ImageField> &report_image_fields()
{
    // Built once, on the first call, from a copy of verify --json's table, so the keys added here
    // do not reach that command.
    static const std::vector<ImageField> fields = [] {
        std::vector<ImageField> all = image_fields();
        // The last function lists only the added keys for the help, although the value holds info
        // --json's header keys too.
        all.push_back({"header", "the game header from the image's last ten bytes, decoded as in info --json, and:",
                       header_with_bytes, [] { return json_keys(kHeaderAddedFields); }});
        all.push_back({"passes", "how many times every bank was read; null for verify",
                       [](const ImageFacts &f) { return f.reads ? QJsonValue(f.reads->passes) : QJsonValue(); }});
        all.push_back({"unstableBanks", "the banks (from 0) that read differently between the passes; null for verify",
                       unstable_banks});
        all.push_back({"differences",
                       "the bytes that read differently, at most 64 by offset: each its offset in the image and "
                       "every value read there with how many of the reads gave it; null for verify",
                       read_differences});
        return all;
    }();
    return fields;
}

// Name and version are fetched when the report is built, so the application must have set them by
// then.
const std::vector<RunField> kProgramFields = {
    {"name", "cartkit-cli", [](const RunFacts &) { return QJsonValue(QCoreApplication::applicationName()); }},
    {"version", "its version", [](const RunFacts &) { return QJsonValue(QCoreApplication::applicationVersion()); }},
};

const std::vector<RunField> kPlatformFields = {
    {"system", "the operating system's name and release",
     [](const RunFacts &) { return QJsonValue(QSysInfo::prettyProductName()); }},
    {"kernel", "the kernel's type and version",
     [](const RunFacts &) {
         return QJsonValue(QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion());
     }},
    {"cpu", "the processor architecture",
     [](const RunFacts &) { return QJsonValue(QSysInfo::currentCpuArchitecture()); }},
};

// The probed save size has no test for null here: the optional goes to probed_save_json as it is.
const std::vector<JsonField<ReportDevice>> kDeviceFields = {
    {"firmwareId", "the device's firmware id, escaped as the FW line shows it",
     [](const ReportDevice &d) { return QJsonValue(d.firmwareId); }},
    {"flash", "null when no flash chip answers, else as in info --json",
     [](const ReportDevice &d) { return d.chip.present ? QJsonValue(flash_json(d.chip)) : QJsonValue(); }},
    {"probedSaveBytes", kProbedSaveMeaning, [](const ReportDevice &d) { return probed_save_json(d.probedSaveBytes); }},
};

// The duration is taken when json is called, not when the last image was added: 12345 ms on the
// clock gives 12.345. A device that was never set gives null. The entries that hold objects also
// name the table of their inner keys, which lets report_json_keys describe the nested parts.
const std::vector<RunField> kReportFields = {
    {"program",
     "the program that wrote the report:", [](const RunFacts &f) { return QJsonValue(json_object(kProgramFields, f)); },
     [] { return json_keys(kProgramFields); }},
    {"platform", "what it ran on:", [](const RunFacts &f) { return QJsonValue(json_object(kPlatformFields, f)); },
     [] { return json_keys(kPlatformFields); }},
    {"command", "\"dump\", \"verify\" or \"backup\"", [](const RunFacts &f) { return QJsonValue(f.command); }},
    {"started", "when it started, UTC, ISO 8601",
     [](const RunFacts &f) { return QJsonValue(f.started.toString(Qt::ISODateWithMs)); }},
    {"durationSeconds", "how long it ran",
     [](const RunFacts &f) { return QJsonValue(double(f.clock.elapsed()) / 1000.0); }},
    {"device", "null for verify; for dump the device:",
     [](const RunFacts &f) { return f.device ? QJsonValue(json_object(kDeviceFields, *f.device)) : QJsonValue(); },
     [] { return json_keys(kDeviceFields); }},
    {"images", "one object per image (one for dump):", [](const RunFacts &f) { return QJsonValue(f.images); },
     [] { return json_keys(report_image_fields()); }},
};

}  // namespace

RunReport::RunReport(const QString &command)
{
    // Two clocks are kept: the UTC date says when the run started, and the elapsed timer measures
    // its length, so the duration is not worked out from two dates.
    facts_.command = command;
    facts_.started = QDateTime::currentDateTimeUtc();
    facts_.clock.start();
}

void RunReport::addImage(const ImageFacts &facts)
{
    // The facts become JSON at once, so the caller may change or drop them after the call. Images
    // stand in the report in the order they were added.
    facts_.images.append(json_object(report_image_fields(), facts));
}

void RunReport::addUnreadable(const QString &shownName)
{
    // An unreadable image takes its place in the same array, so the report still accounts for it.
    facts_.images.append(unreadable_image_json(shownName));
}

QJsonObject RunReport::json() const
{
    return json_object(kReportFields, facts_);
}

std::vector<JsonKey> report_json_keys()
{
    return json_keys(kReportFields);
}

bool write_report_file(const QString &path, const QJsonObject &report, bool *nameTooLong)
{
    const QByteArray text = QJsonDocument(report).toJson(QJsonDocument::Indented);
    OutputFile out(user_file_name(path).toStdString());
    // The && chain stops at the first failure, so commit is reached only after a complete write,
    // and only a successful commit counts as success.
    if (out.isOpen() && out.write(reinterpret_cast<const unsigned char *>(text.constData()), text.size())
        && out.commit())
        return true;
    // Set only on failure; after a success the caller's flag keeps the value it had.
    if (nameTooLong)
        *nameTooLong = out.nameTooLong();
    return false;
}

bool read_report_device(DeviceSession &session, const CartHeader &header, ReportDevice &facts)
{
    // The save chip is probed only where the header calls for it; otherwise probedSaveBytes stays
    // as the caller passed it. On false, facts may be partly filled and the firmware id is not
    // set.
    if (!read_flash_chip(session, facts.chip)
        || (save_probe_applies(header) && !read_probed_save_size(session, facts.probedSaveBytes)))
        return false;
    // The id bytes without the NUL padding after them.
    QByteArray id(reinterpret_cast<const char *>(firmware_id(session)), FIRMWARE_ID_SIZE);
    // Only NULs at the end go: "AB" followed by two NULs becomes "AB", while one between other
    // bytes stays for printable_text. An id of nothing but NULs ends up empty.
    while (id.endsWith('\0'))
        id.chop(1);
    facts.firmwareId = printable_text(id);
    return true;
}
