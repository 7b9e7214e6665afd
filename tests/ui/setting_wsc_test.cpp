// The settings panel, driven through its lists as a user drives it.
#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "ui/setting_wsc.h"

namespace {

QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// What a pick in the open list does: the item becomes current, then the list
// reports the pick, also when the item was current already.
void pick(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    QVERIFY(QMetaObject::invokeMethod(box, "activated", Q_ARG(int, index)));
}

const QStringList kSramLabels = {"64 Kbit", "256 Kbit", "1 Mbit", "2 Mbit", "4 Mbit"};
const QStringList kEepromLabels = {"1 Kbit", "8 Kbit", "16 Kbit"};

}  // namespace

class SettingWSCTest : public QObject
{
    Q_OBJECT

private slots:
    void fresh_panel()
    {
        SettingWSC panel(nullptr);
        QCOMPARE(panel.title(), QString("Settings"));
        QCOMPARE(items(panel.romSizeBox), (QStringList{"4 Mb", "8 Mb", "16 Mb", "32 Mb", "64 Mb", "128 Mb"}));
        QCOMPARE(items(panel.ramTypeBox), (QStringList{"NONE", "SRAM", "EEP"}));
        QCOMPARE(items(panel.ramSizeBox), QStringList{"NONE"});
        QCOMPARE(items(panel.burnTypeBox), (QStringList{"STABLE", "FAST"}));
        QCOMPARE(panel.getRomSize(), 524288);
        QCOMPARE(panel.getRamType(), 0);
        QCOMPARE(panel.getRamSize(), 0);
        QCOMPARE(panel.getFlaType(), 0);
        QCOMPARE(panel.getCheckType(), false);
    }

    void ram_type_rebuilds_the_size_list()
    {
        SettingWSC panel(nullptr);

        pick(panel.ramTypeBox, "SRAM");
        QCOMPARE(items(panel.ramSizeBox), kSramLabels);
        QCOMPARE(panel.ramSizeBox->currentText(), QString("64 Kbit"));
        QCOMPARE(panel.getRamType(), 1);
        QCOMPARE(panel.getRamSize(), 8192);

        pick(panel.ramSizeBox, "4 Mbit");
        QCOMPARE(panel.getRamSize(), 524288);

        // Picking the current type again still starts the list afresh.
        pick(panel.ramTypeBox, "SRAM");
        QCOMPARE(panel.ramSizeBox->currentText(), QString("64 Kbit"));
        QCOMPARE(panel.getRamSize(), 8192);

        pick(panel.ramTypeBox, "EEP");
        QCOMPARE(items(panel.ramSizeBox), kEepromLabels);
        QCOMPARE(panel.ramSizeBox->currentText(), QString("1 Kbit"));
        QCOMPARE(panel.getRamSize(), 128);
        pick(panel.ramSizeBox, "16 Kbit");
        QCOMPARE(panel.getRamSize(), 2048);

        pick(panel.ramTypeBox, "NONE");
        QCOMPARE(items(panel.ramSizeBox), QStringList{"NONE"});
        QCOMPARE(panel.getRamSize(), 0);
        pick(panel.ramSizeBox, "NONE");
        QCOMPARE(panel.getRamType(), 0);
        QCOMPARE(panel.getRamSize(), 0);
    }

    void keyboard_and_check_box_choices()
    {
        SettingWSC panel(nullptr);
        QTest::keyClick(panel.ramTypeBox, Qt::Key_Down);
        QCOMPARE(panel.getRamType(), 1);
        QCOMPARE(panel.getRamSize(), 8192);
        QTest::keyClick(panel.romSizeBox, Qt::Key_End);
        QCOMPARE(panel.getRomSize(), 16777216);

        pick(panel.burnTypeBox, "FAST");
        QCOMPARE(panel.getFlaType(), 1);
        pick(panel.burnTypeBox, "STABLE");
        QCOMPARE(panel.getFlaType(), 0);

        QTest::keyClick(panel.verifyBox, Qt::Key_Space);
        QCOMPARE(panel.getCheckType(), true);
        QTest::keyClick(panel.verifyBox, Qt::Key_Space);
        QCOMPARE(panel.getCheckType(), false);
    }

    void select_rom_size_by_bytes_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("romSize");
        QTest::addColumn<QString>("shown");
        QTest::newRow("128 Mb") << 16777216 << 16777216 << "128 Mb";
        QTest::newRow("3 MiB: not offered") << 3145728 << 2097152 << "16 Mb";
        QTest::newRow("256 KiB: not offered") << 262144 << 2097152 << "16 Mb";
        QTest::newRow("an SRAM size only") << 8192 << 2097152 << "16 Mb";
    }

    void select_rom_size_by_bytes()
    {
        QFETCH(int, bytes);
        QFETCH(int, romSize);
        QFETCH(QString, shown);
        SettingWSC panel(nullptr);
        pick(panel.romSizeBox, "16 Mb");

        panel.selectRomSizeBytes(bytes);
        QCOMPARE(panel.getRomSize(), romSize);
        QCOMPARE(panel.romSizeBox->currentText(), shown);
    }

    void select_ram_size_by_bytes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("ramSize");
        QTest::addColumn<QString>("shown");
        QTest::newRow("EEPROM 1024") << "EEP" << 1024 << 1024 << "8 Kbit";
        QTest::newRow("SRAM 1024: not an SRAM size") << "SRAM" << 1024 << 8192 << "64 Kbit";
        QTest::newRow("SRAM 524288") << "SRAM" << 524288 << 524288 << "4 Mbit";
        QTest::newRow("SRAM 128: an EEPROM size") << "SRAM" << 128 << 8192 << "64 Kbit";
        QTest::newRow("NONE 1024") << "NONE" << 1024 << 0 << "NONE";
    }

    void select_ram_size_by_bytes()
    {
        QFETCH(QString, type);
        QFETCH(int, bytes);
        QFETCH(int, ramSize);
        QFETCH(QString, shown);
        SettingWSC panel(nullptr);
        pick(panel.ramTypeBox, type);

        panel.selectRamSizeBytes(bytes);
        QCOMPARE(panel.getRamSize(), ramSize);
        QCOMPARE(panel.ramSizeBox->currentText(), shown);
    }

    // The order in which a game header sets the panel: the type first, so that
    // the size is looked for in the new type's list.
    void set_from_a_game_header_data()
    {
        QTest::addColumn<int>("romBytes");
        QTest::addColumn<int>("ramKind");
        QTest::addColumn<int>("ramBytes");
        QTest::addColumn<QString>("romShown");
        QTest::addColumn<QString>("typeShown");
        QTest::addColumn<QString>("sizeShown");
        QTest::addColumn<int>("ramSize");
        QTest::newRow("EEPROM 1 KiB, 3 MiB ROM kept") << 3145728 << 2 << 1024 << "64 Mb"
                                                      << "EEP"
                                                      << "8 Kbit" << 1024;
        QTest::newRow("SRAM 32 KiB, 2 MiB ROM") << 2097152 << 1 << 32768 << "16 Mb"
                                                << "SRAM"
                                                << "256 Kbit" << 32768;
        QTest::newRow("no save") << 4194304 << 0 << 0 << "32 Mb"
                                 << "NONE"
                                 << "NONE" << 0;
    }

    void set_from_a_game_header()
    {
        QFETCH(int, romBytes);
        QFETCH(int, ramKind);
        QFETCH(int, ramBytes);
        QFETCH(QString, romShown);
        QFETCH(QString, typeShown);
        QFETCH(QString, sizeShown);
        QFETCH(int, ramSize);
        SettingWSC panel(nullptr);
        pick(panel.romSizeBox, "64 Mb");
        pick(panel.ramTypeBox, "SRAM");
        pick(panel.ramSizeBox, "2 Mbit");
        pick(panel.burnTypeBox, "FAST");

        panel.selectRomSizeBytes(romBytes);
        panel.setRamType(ramKind);
        panel.ramTypeBox->setCurrentIndex(ramKind);
        panel.selectRamSizeBytes(ramBytes);

        QCOMPARE(panel.romSizeBox->currentText(), romShown);
        QCOMPARE(panel.ramTypeBox->currentText(), typeShown);
        QCOMPARE(panel.ramSizeBox->currentText(), sizeShown);
        QCOMPARE(panel.getRamType(), ramKind);
        QCOMPARE(panel.getRamSize(), ramSize);
        QCOMPARE(panel.getFlaType(), 1);
    }

    // The burn type and the verify choice carry over to the next start, in a
    // settings file of the test's own; a first start is as without one.
    void burn_type_and_verify_choice_are_remembered()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("cartkit.conf");
        {
            SettingWSC panel(nullptr);
            panel.keepChoicesIn(new QSettings(path, QSettings::IniFormat));
            QCOMPARE(panel.burnTypeBox->currentText(), QString("STABLE"));
            QCOMPARE(panel.getFlaType(), 0);
            QVERIFY(!panel.getCheckType());
            pick(panel.burnTypeBox, "FAST");
            panel.verifyBox->click();
        }
        {
            SettingWSC panel(nullptr);
            panel.keepChoicesIn(new QSettings(path, QSettings::IniFormat));
            QCOMPARE(panel.burnTypeBox->currentText(), QString("FAST"));
            QCOMPARE(panel.getFlaType(), 1);
            QVERIFY(panel.getCheckType());
            pick(panel.burnTypeBox, "STABLE");
            panel.verifyBox->click();
        }
        QSettings kept(path, QSettings::IniFormat);
        QCOMPARE(kept.value("panel/burnType").toInt(), 0);
        QCOMPARE(kept.value("panel/verify").toBool(), false);
    }
};

QTEST_MAIN(SettingWSCTest)
#include "setting_wsc_test.moc"
