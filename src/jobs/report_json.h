#pragma once
// The report a dump, a check or a backup leaves for preservation: what made
// the image and with what, what it is, and when. One JSON object; its keys
// are listed in the command line's help, from the tables that write them.

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

#include "cart/flash_chips.h"
#include "cart/game_header.h"
#include "device/device_session.h"
#include "jobs/image_json.h"
#include "jobs/json_fields.h"

// The device a dump was made with: its firmware id (escaped), and the
// cartridge's flash chip and save chip size found by reading.
struct ReportDevice {
    QString firmwareId;
    FlashChip chip;
    std::optional<int32_t> probedSaveBytes;
};

// The device for the report, through session: its firmware id, flash chip
// and the size of the save chip the header declares, read before the
// cartridge is; false when the device is lost.
bool read_report_device(DeviceSession &session, const CartHeader &header, ReportDevice &facts);

// What a report tells of one run, gathered as it goes.
struct RunFacts {
    QString command;
    QDateTime started;
    QElapsedTimer clock;
    std::optional<ReportDevice> device;
    QJsonArray images;
};

class RunReport
{
public:
    // Starts the clock.
    explicit RunReport(const QString &command);

    void setDevice(const ReportDevice &device) { facts_.device = device; }
    // facts.reads given when the image was read from a cartridge.
    void addImage(const ImageFacts &facts);
    // An image that could not be read.
    void addUnreadable(const QString &shownName);

    QJsonObject json() const;

private:
    RunFacts facts_;
};

// Every key json() writes, in the order written (those of the objects that
// info --json writes too, the flash chip and the header, are listed there).
std::vector<JsonKey> report_json_keys();

// Written whole under a temporary name, then moved onto path; false when
// that failed (nameTooLong: because of the name's length), and then nothing
// has changed under path.
bool write_report_file(const QString &path, const QJsonObject &report, bool *nameTooLong = nullptr);
