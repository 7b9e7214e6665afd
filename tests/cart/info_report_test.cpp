// The Info button's report, end to end: a workbench against the emulated
// device (or against no device), read back from the console and the panel.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>
#include <algorithm>
#include <vector>

#include "emu_fixture.h"
#include "qtest_start.h"
#include "ui/console_view.h"
#include "ui/setting_wsc.h"
#include "ui/tab_wsc.h"

namespace {

const QString SEPARATOR_MISSING = QStringLiteral("(no separator)");

struct Panel {
    QString romSize, ramType, ramSize;
    int romBytes, ramKind, ramBytes;
};

Panel panelOf(SettingWSC *s)
{
    return {s->romSizeBox->currentText(),
            s->ramTypeBox->currentText(),
            s->ramSizeBox->currentText(),
            s->getRomSize(),
            s->getRamType(),
            s->getRamSize()};
}

// A choice the report must replace from the header, or clear when it finds
// no game, or (a ROM size the list lacks) leave alone.
const Panel PRESET = {"128 Mb", "SRAM", "1 Mbit", 16777216, 1, 131072};
// The panel as it starts: what an Info that finds no game leaves.
const Panel START_UP = {"4 Mb", "NONE", "NONE", 524288, 0, 0};

void preset(SettingWSC *s)
{
    s->selectRomSizeBytes(PRESET.romBytes);
    s->setRamType(PRESET.ramKind);
    s->ramTypeBox->setCurrentIndex(PRESET.ramKind);
    s->selectRamSizeBytes(PRESET.ramBytes);
    s->setFlaType(1);
    s->burnTypeBox->setCurrentIndex(1);
}

// Runs the report and returns the paragraphs it added up to the rule that
// closes it, followed by SEPARATOR_MISSING when no rule came.
QStringList runReport(TabWSC &tab)
{
    QTextDocument *doc = tab.console->document();
    const int before = doc->blockCount();
    tab.infoButton->click();
    QStringList lines;
    bool rule = false;
    for (QTextBlock b = doc->findBlockByNumber(before); b.isValid(); b = b.next()) {
        if (b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
            rule = true;
            continue;
        }
        if (rule) {
            if (!b.text().trimmed().isEmpty())
                lines << QStringLiteral("(after the rule) ") + b.text();
            continue;
        }
        lines << b.text();
    }
    // the rule's markup opens with an empty paragraph of its own
    while (rule && !lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (!rule)
        lines << SEPARATOR_MISSING;
    return lines;
}

// A mask-ROM image of whole banks whose last bank ends with a header.
std::vector<uint8_t> romImage(int banks, uint8_t romCode, uint8_t saveCode, uint16_t checksum)
{
    std::vector<uint8_t> image(banks * 65536);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = uint8_t(i * 7 + 3);
    const uint8_t header[10] = {
        0x01, 0x01, 0x42, 0x00, romCode, saveCode, 0x04, 0x00, uint8_t(checksum), uint8_t(checksum >> 8)};
    std::copy(header, header + 10, image.end() - 10);
    return image;
}

// Info's lines of the header's bytes as romImage() writes them.
QStringList storedBytes(int romCode, int saveCode, int checksum)
{
    auto hex = [](int value, int digits) {
        return "0x" + QString::number(value, 16).toUpper().rightJustified(digits, '0');
    };
    return {"COLOUR: yes (0x01)",
            "GAME ID: 0x42",
            "VERSION: 0x00",
            "ROM SIZE CODE: " + hex(romCode, 2),
            "SAVE TYPE CODE: " + hex(saveCode, 2),
            "FLAGS: 0x04",
            "MAPPER: 0x00",
            "CHECKSUM: " + hex(checksum, 4) + " (as the header states it; a dump checks it against the ROM)"};
}

// Save memory of size bytes with no period of its own, as a used save holds.
std::vector<uint8_t> saveMemory(int size)
{
    std::vector<uint8_t> bytes(size_t(size), 0);
    uint32_t x = 12345;
    for (uint8_t &b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = uint8_t(x >> 24);
    }
    return bytes;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return f.fileName();
}

}  // namespace

Q_DECLARE_METATYPE(Panel)

class InfoReportTest : public QObject
{
    Q_OBJECT
private slots:
    void withoutAWorkingDevice_data();
    void withoutAWorkingDevice();
    void cartridges_data();
    void cartridges();
};

void InfoReportTest::withoutAWorkingDevice_data()
{
    QTest::addColumn<QByteArray>("firmwareId");  // empty: no status file
    QTest::addColumn<QStringList>("expected");   // %1: the device directory
    // an empty directory is no device: the command line's words for it
    QTest::newRow("empty device directory")
        << QByteArray()
        << QStringList{"Can not found WSC Driver.",
                       "No device found: %1 holds no device files (no K-DRIVER.DMP): is the device "
                       "mounted there?",
                       SEPARATOR_MISSING};
    QTest::newRow("foreign firmware id")
        << QByteArray("USB-DISK")
        << QStringList{"Can not found WSC Driver.",
                       "A drive that looks like the reader was found, but its firmware id does not "
                       "begin with \"WSC\": it is not the reader. Run 'cartkit-cli "
                       "devices' to see what was read.",
                       SEPARATOR_MISSING};
    // a device whose command file cannot be written
    QTest::newRow("init fails") << QByteArray("WSC-FAKE") << QStringList{"Initialize device error.", SEPARATOR_MISSING};
}

void InfoReportTest::withoutAWorkingDevice()
{
    QFETCH(QByteArray, firmwareId);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (!firmwareId.isEmpty()) {
        QByteArray status(0x8000 + 1024, '\0');
        status.replace(0x8000, firmwareId.size(), firmwareId);
        QVERIFY(!writeFile(dir, "K-DRIVER.DMP", status).isEmpty());
        QVERIFY(QDir(dir.path()).mkdir("CMD.CMD"));  // a directory cannot be written as a file
    }
    qputenv("CARTKIT_DEVICE", dir.path().toLocal8Bit());

    TabWSC tab;
    preset(tab.setting);
    QCOMPARE(runReport(tab).join('\n'), expected.join('\n').arg(dir.path()));
    const Panel after = panelOf(tab.setting);
    QCOMPARE(after.romSize, START_UP.romSize);
    QCOMPARE(after.ramType, START_UP.ramType);
    QCOMPARE(after.ramSize, START_UP.ramSize);
    QCOMPARE(after.romBytes, START_UP.romBytes);
    QCOMPARE(after.ramKind, START_UP.ramKind);
    QCOMPARE(after.ramBytes, START_UP.ramBytes);
}

void InfoReportTest::cartridges_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("imageBanks");  // 0: no image
    QTest::addColumn<int>("romCode");
    QTest::addColumn<int>("saveCode");
    QTest::addColumn<int>("checksum");  // the header's, which names a header known to be wrong
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<Panel>("panel");

    const QStringList undetected{"Can not detect cartridge infomation.255"};
    const QStringList empty = undetected
                              + QStringList{"ROM size code 0xFF: the slot reads as empty. Insert the "
                                            "cartridge firmly (clean its contacts if needed) and press "
                                            "Info again."};
    const QStringList blank = undetected
                              + QStringList{"ROM size code 0xFF: this flash cartridge is blank (its "
                                            "header is all 0xFF). There is nothing to dump; FLASH writes "
                                            "a game to it."};
    const QStringList game{"", "--Game information--"};
    const QStringList flash{"", "--Flash cart information--"};
    const QStringList serial{"PUBLISHER: BAN (0x01)", "SERIAL: BANC42"};
    const QStringList untold{"Save chip: size cannot be told by reading"};

    QTest::newRow("empty slot") << QStringList{} << 0 << 0 << 0 << 0x1234 << empty << START_UP;
    QTest::newRow("mask ROM with SRAM") << QStringList{"--rom", "@image", "--sram", "32768"} << 2 << 3 << 0x02 << 0x1234
                                        << game + QStringList{"ROM SIZE: 1024KB", "RAM SIZE: 32768B", "RAM TYPE: SRAM"}
                                               + serial + storedBytes(3, 0x02, 0x1234) + untold
                                        << Panel{"8 Mb", "SRAM", "256 Kbit", 1048576, 1, 32768};
    QTest::newRow("mask ROM with EEPROM") << QStringList{"--rom", "@image"} << 1 << 2 << 0x10 << 0x1234
                                          << game + QStringList{"ROM SIZE: 512KB", "RAM SIZE: 128B", "RAM TYPE: EEP"}
                                                 + serial + storedBytes(2, 0x10, 0x1234)
                                          << Panel{"4 Mb", "EEP", "1 Kbit", 524288, 2, 128};
    QTest::newRow("3 MiB game keeps the ROM choice")
        << QStringList{"--rom", "@image"} << 1 << 5 << 0x04 << 0x1234
        << game + QStringList{"ROM SIZE: 3072KB", "RAM SIZE: 262144B", "RAM TYPE: SRAM"} + serial
               + storedBytes(5, 0x04, 0x1234) + untold
        << Panel{"128 Mb", "SRAM", "2 Mbit", 16777216, 1, 262144};
    QTest::newRow("unknown save type") << QStringList{"--rom", "@image"} << 1 << 4 << 0x30 << 0x1234
                                       << game + QStringList{"ROM SIZE: 2048KB", "RAM SIZE: 0B", "RAM TYPE: NONE"}
                                              + serial + storedBytes(4, 0x30, 0x1234)
                                       << Panel{"16 Mb", "NONE", "NONE", 2097152, 0, 0};
    // Code 0x01 states 64 Kbit; the cartridges carry 256 Kbit, and all of it
    // is read: reading the chip finds the same.
    QTest::newRow("save code 0x01 is fitted 256 Kbit")
        << QStringList{"--rom", "@image", "--sram", "@save:32768"} << 2 << 3 << 0x01 << 0x1234
        << game + QStringList{"ROM SIZE: 1024KB", "RAM SIZE: 32768B", "RAM TYPE: SRAM"} + serial
               + storedBytes(3, 0x01, 0x1234)
               + QStringList{"SRAM 256 Kbit fitted (the header states 64 Kbit)",
                             "Save chip: 32 KiB found by reading, as the header says"}
        << Panel{"8 Mb", "SRAM", "256 Kbit", 1048576, 1, 32768};
    QTest::newRow("header known to be wrong")
        << QStringList{"--rom", "@image", "--sram", "32768"} << 2 << 3 << 0x00 << 0xE600
        << game + QStringList{"ROM SIZE: 1024KB", "RAM SIZE: 32768B", "RAM TYPE: SRAM"} + serial
               + storedBytes(3, 0x00, 0xE600) + untold
               + QStringList{"corrected: save type 0x02 (SRAM 256 Kbit); the header states 0x00"}
        << Panel{"8 Mb", "SRAM", "256 Kbit", 1048576, 1, 32768};
    // Every data line low: code 0 states 128 KiB and the zeros sum to their zero checksum.
    QTest::newRow("slot reading zeros")
        << QStringList{"--rom", "@zeros"} << 2 << 0 << 0 << 0
        << QStringList{"Can not detect cartridge infomation.0",
                       "The slot cannot be read: every byte of the cartridge's header reads 0x00, as when a dirty "
                       "contact pulls every data line low. Clean the cartridge's contacts, reseat it and try again."}
        << START_UP;
    QTest::newRow("unknown ROM size code")
        << QStringList{"--rom", "@image"} << 1 << 10 << 0x02 << 0x1234
        << QStringList{"Can not detect cartridge infomation.10",
                       "ROM size code 0x0A is not a known size: the cartridge may be badly seated or its header "
                       "unreadable. Reseat it and press Info again.",
                       "PUBLISHER: ? (0x01)"}
               + storedBytes(10, 0x02, 0x1234)
        << START_UP;
    QTest::newRow("blank low-speed flash")
        << QStringList{"--flash", "0x04:0x0C"} << 0 << 0 << 0 << 0x1234
        << flash
               + QStringList{"FLASH SIZE: 512KB", "FLASH TYPE: LOW SPEED", "FLASH CHIP: Fujitsu MBM29DL400TC",
                             "FLASH IDS: maker 0x04, device 0x0C"}
               + blank
        << START_UP;
    QTest::newRow("blank high-speed flash")
        << QStringList{"--flash", "0x20:0xCA"} << 0 << 0 << 0 << 0x1234
        << flash
               + QStringList{"FLASH SIZE: 4096KB", "FLASH TYPE: HIGH SPEED", "FLASH CHIP: STMicroelectronics M29W320DT",
                             "FLASH IDS: maker 0x20, device 0xCA"}
               + blank
        << START_UP;
    QTest::newRow("fast flash holding a game")
        << QStringList{"--flash", "0x01:0x7E", "--flash-image", "@image", "--sram", "@save:8192"} << 2 << 4 << 0x02
        << 0x1234
        << flash
               + QStringList{"FLASH SIZE: 8192KB", "FLASH TYPE: FAST SPEED", "FLASH CHIP: AMD Am29LV640M (MirrorBit)",
                             "FLASH IDS: maker 0x01, device 0x7E"}
               + game + QStringList{"ROM SIZE: 2048KB", "RAM SIZE: 32768B", "RAM TYPE: SRAM"} + serial
               + storedBytes(4, 0x02, 0x1234)
               + QStringList{"Save chip: 8 KiB found by reading (the header says 32 KiB)"}
        << Panel{"16 Mb", "SRAM", "256 Kbit", 2097152, 1, 32768};
    QTest::newRow("unknown flash chip")
        << QStringList{"--flash", "0x01:0x22", "--flash-size", "524288", "--flash-class", "0"} << 0 << 0 << 0 << 0x1234
        << flash + QStringList{"Unknow FLASH SIZE: 1.34", "FLASH IDS: maker 0x01, device 0x22"} + blank << START_UP;
    // Nothing is shown, and the panel is cleared, from bytes read after a
    // command that did not reach the device: here the unlock cycles.
    const QStringList lost{"Lost the connection to the device."};
    QTest::newRow("identification command unwritten")
        << QStringList{"--flash", "0x01:0x7E", "--flash-image", "@image", "--commands-writable", "3"} << 2 << 4 << 0x02
        << 0x1234 << lost << START_UP;
    // The drive goes after initialisation and the seven identification
    // commands, so the header block never arrives: it must not be decoded
    // from whatever the buffer held.
    QTest::newRow("header lost with the drive")
        << QStringList{"--rom", "@image", "--unplug-after", "8"} << 1 << 3 << 0x02 << 0x1234 << lost << START_UP;
    // Nor from a header whose save window was cut off as it was read.
    QTest::newRow("save window lost with the drive")
        << QStringList{"--rom", "@image", "--sram", "@save:8192", "--unplug-after", "9"} << 1 << 3 << 0x02 << 0x1234
        << lost << START_UP;
}

void InfoReportTest::cartridges()
{
    QFETCH(QStringList, options);
    QFETCH(int, imageBanks);
    QFETCH(int, romCode);
    QFETCH(int, saveCode);
    QFETCH(int, checksum);
    QFETCH(QStringList, expected);
    QFETCH(Panel, panel);

    EmuFixture emu;
    std::vector<std::string> args;
    for (const QString &o : options) {
        if (o == "@zeros") {
            const std::string path = emu.writeScratchFile("zeros.ws", std::vector<uint8_t>(size_t(imageBanks) * 65536));
            QVERIFY(!path.empty());
            args.push_back(path);
        } else if (o == "@image") {
            const std::string path = emu.writeScratchFile("cart.ws",
                                                          romImage(imageBanks, romCode, saveCode, uint16_t(checksum)));
            QVERIFY(!path.empty());
            args.push_back(path);
        } else if (o.startsWith("@save:")) {
            const std::string path = emu.writeScratchFile("save.sav", saveMemory(o.mid(6).toInt()));
            QVERIFY(!path.empty());
            args.push_back(path);
        } else {
            args.push_back(o.toStdString());
        }
    }
    emu.addOptions(args);
    START(emu);
    emu.exportDevice();

    TabWSC tab;
    preset(tab.setting);
    QCOMPARE(runReport(tab), expected);

    const Panel after = panelOf(tab.setting);
    QCOMPARE(after.romSize, panel.romSize);
    QCOMPARE(after.ramType, panel.ramType);
    QCOMPARE(after.ramSize, panel.ramSize);
    QCOMPARE(after.romBytes, panel.romBytes);
    QCOMPARE(after.ramKind, panel.ramKind);
    QCOMPARE(after.ramBytes, panel.ramBytes);
    QCOMPARE(tab.setting->getFlaType(), 1);
    QCOMPARE(tab.setting->burnTypeBox->currentIndex(), 1);
    // the report leaves the buttons as they were
    QVERIFY(tab.infoButton->isEnabled());
    QVERIFY(!tab.cancelButton->isEnabled());
}

QTEST_MAIN(InfoReportTest)
#include "info_report_test.moc"
