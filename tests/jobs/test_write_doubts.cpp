// Which reason to stop a save write both front ends see first, from the
// cartridge's header, the file's size and the game a vault save was kept for.
#include <QtTest>

#include "jobs/save_vault.h"
#include "jobs/write_doubts.h"

Q_DECLARE_METATYPE(SaveDoubt)

namespace {

// A header of publisher 0x01, game 0x23, version 0x04, with this ROM size
// code and save type code.
CartHeader header_of(uint8_t romCode, uint8_t saveCode)
{
    const uint8_t bytes[10] = {0x01, 0x01, 0x23, 0x04, romCode, saveCode, 0x04, 0x01, 0x00, 0x00};
    return decode_cart_header(bytes);
}

}  // namespace

class WriteDoubtsTest : public QObject
{
    Q_OBJECT
private slots:
    void firstDoubt_data();
    void firstDoubt();
};

void WriteDoubtsTest::firstDoubt_data()
{
    QTest::addColumn<int>("romCode");
    QTest::addColumn<int>("saveCode");
    QTest::addColumn<bool>("headerRead");
    QTest::addColumn<int>("fileSize");
    QTest::addColumn<bool>("otherGame");  // a vault save of another game than the header's
    QTest::addColumn<SaveDoubt>("first");
    // 0x02: 32 KiB of SRAM, 0x20: EEPROM, 0xFF: no ROM size (an empty slot).
    QTest::newRow("fits") << 0x02 << 0x02 << true << 32768 << false << SaveDoubt::None;
    QTest::newRow("unread header, whatever else") << 0x02 << 0x02 << false << 65536 << true << SaveDoubt::UnreadHeader;
    QTest::newRow("empty slot: no game to compare") << 0xFF << 0x02 << true << 8192 << true << SaveDoubt::NoRomSize;
    QTest::newRow("EEPROM before the size") << 0x02 << 0x20 << true << 65536 << true << SaveDoubt::Eeprom;
    QTest::newRow("no save before the game") << 0x02 << 0x00 << true << 8192 << true << SaveDoubt::NoSave;
    QTest::newRow("size before the game") << 0x02 << 0x02 << true << 32769 << true << SaveDoubt::TooLarge;
    QTest::newRow("another game") << 0x02 << 0x02 << true << 32768 << true << SaveDoubt::OtherGame;
}

void WriteDoubtsTest::firstDoubt()
{
    QFETCH(int, romCode);
    QFETCH(int, saveCode);
    QFETCH(bool, headerRead);
    QFETCH(int, fileSize);
    QFETCH(bool, otherGame);
    QFETCH(SaveDoubt, first);
    const CartHeader header = header_of(uint8_t(romCode), uint8_t(saveCode));
    const QString game = otherGame ? QStringLiteral("ZZZ99-v1") : vault_game_name(header.bytes);
    QCOMPARE(first_save_doubt(header, headerRead, fileSize, game), first);
    // The window asks the game's question by itself: it is never asked of a
    // header that names no game, and always of another game's save.
    const bool gameNamed = first != SaveDoubt::UnreadHeader && first != SaveDoubt::NoRomSize;
    QCOMPARE(save_game_doubt(header, headerRead, game) == SaveDoubt::OtherGame, otherGame && gameNamed);
}

QTEST_GUILESS_MAIN(WriteDoubtsTest)
#include "test_write_doubts.moc"
