#pragma once
// The report a dump or a check can leave for preservation (--report): what
// made the image and with what, what it is, and when. One JSON object; its
// keys are listed in the help, from the tables that write them.

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

#include "console.h"
#include "exit_status.h"
#include "flash_chips.h"
#include "game_header.h"
#include "image_json.h"
#include "json_fields.h"

// EXIT_OK when the report may go to path: as for an image output (absent,
// or a regular file with force), and not the image's own file.
ExitStatus check_report_file(const QString &path, const QString &imageFile, bool force, Console &console);

// The device a dump was made with: its firmware id (escaped), and the
// cartridge's flash chip and save chip size found by reading.
struct ReportDevice {
    QString firmwareId;
    FlashChip chip;
    std::optional<int32_t> probedSaveBytes;
};

// The device for the report: its firmware id, flash chip and the size of the
// save chip the header declares, read before the cartridge is; false when the
// device is lost (the reason shown).
bool read_report_device(Console &console, const CartHeader &header, ReportDevice &facts);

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

// Written whole under a temporary name, then moved onto path; false (the
// reason shown) when that failed, and then nothing has changed under path.
bool write_report(const QString &path, const QJsonObject &report, Console &console);
