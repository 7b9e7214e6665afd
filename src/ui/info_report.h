#pragma once
// The cartridge information report behind the Info button: it reads the
// report through the device the caller holds, on the caller's thread, and
// shows it line by line, as the window words it.

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <optional>

#include "cart/cartridge_report.h"
#include "cart/game_header.h"

class DeviceSession;

class InfoReport
{
    // The workbench page shows these lines: they are translated as its own.
    Q_DECLARE_TR_FUNCTIONS(TabWSC)
public:
    using LineSink = std::function<void(const QString &)>;
    explicit InfoReport(LineSink show);

    // Reads the report through device and shows it; the game when the header
    // told one, for the settings panel. Nothing is shown from bytes read
    // after a command that did not reach the device: the connection's loss
    // alone.
    std::optional<GameInfo> show(DeviceSession &device);

    // A byte as the console shows codes: "0x0A".
    static QString hexByte(int value);
    static QString hexText(unsigned value, int digits);
    // Why a slot whose header reads all 0x00 cannot be read (Info and Dump alike).
    static QString zeroHeaderAdvice();

private:
    // The line after an unknown ROM size code.
    static QString unknownSizeAdvice(const CartridgeReport &report);
    // One line of the report, by its kind: a flash chip's, the header's, the
    // save's, or a correction of the header.
    void showLine(const CartridgeReport &report, ReportLine line);
    void showKnownChip(const FlashChip &chip);
    void showUnknownChip(const FlashChip &chip);
    void showUnknownRomSize(const CartridgeReport &report);
    void showGame(const GameInfo &game);
    void showSaveSize(const CartridgeReport &report, ReportLine line);
    void showCorrection(const CartHeader &header, ReportLine line);
    // The lines of the publisher, of the flash chip's ids, and of the
    // header's bytes as stored.
    void showPublisher(const CartridgeReport &report);
    void showFlashIds(const FlashChip &chip);
    void showHeaderBytes(const CartHeader &header);

    LineSink info;
};
