#pragma once
// The report a dump or a check can leave for preservation (--report): what
// made the image and with what, what it is, and when. One JSON object; its
// keys are listed in the help and the README.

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
#include "image_digest.h"

// EXIT_OK when the report may go to path: as for an image output (absent,
// or a regular file with force), and not the image's own file.
ExitStatus check_report_file(const QString &path, const QString &imageFile, bool force, Console &console);

// The device a dump was made with: its firmware id (escaped) and flash chip.
struct ReportDevice {
    QString firmwareId;
    FlashChip chip;
};

// How the cartridge was read: the passes over every bank and the banks that
// read differently between them.
struct ReportReads {
    int passes = 0;
    std::vector<int> unstableBanks;
};

class RunReport
{
public:
    // Starts the clock.
    explicit RunReport(const QString &command);

    void setDevice(const ReportDevice &device) { device_ = device; }
    // image: image_json()'s object, given the header's bytes and decoding,
    // and reads when the image was read from a cartridge.
    void addImage(QJsonObject image, const ImageDigestResult &digest, const std::optional<ReportReads> &reads);
    // An image that could not be read.
    void addUnreadable(const QString &shownName);

    QJsonObject json() const;

private:
    QString command_;
    QDateTime started_;
    QElapsedTimer clock_;
    std::optional<ReportDevice> device_;
    QJsonArray images_;
};

// Written whole under a temporary name, then moved onto path; false (the
// reason shown) when that failed, and then nothing has changed under path.
bool write_report(const QString &path, const QJsonObject &report, Console &console);
