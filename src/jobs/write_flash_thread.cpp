#include "write_flash_thread.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstring>

#include "bus.h"
#include "channel.h"
#include "cipher.h"
#include "device_results.h"
#include "discovery.h"
#include "flash_chips.h"
#include "flash_frames.h"
#include "job_endings.h"
#include "work_buffer.h"

namespace {

constexpr int kBankCount = 256;

struct FrameBuilder {
    int (*program)(int address, const uint8_t *source, int length);
    int chunkSize;
};

// The same builder serves every bank of a run. A chip outside the table
// answers with class 0 and so gets the stable frames.
FrameBuilder choose_builder(bool stableMode, int speedClass)
{
    if (!stableMode && speedClass == FLASH_HIGH_SPEED)
        return {flash_program_high, FLASH_CHUNK};
    if (!stableMode && speedClass == FLASH_FAST_SPEED)
        return {flash_program_fast, FLASH_FAST_CHUNK};
    return {flash_program_stable, FLASH_CHUNK};
}

// The chip-erase command cycles, bank 0 in the ROM window first.
bool send_chip_erase()
{
    static const struct {
        int address;
        int value;
    } cycles[] = {{0x20AAA, 0xAA}, {0x20555, 0x55}, {0x20AAA, 0x80},
                  {0x20AAA, 0xAA}, {0x20555, 0x55}, {0x20AAA, 0x10}};
    if (!command_sent(write_io(ROM_BANK_REGISTER, 0)))
        return false;
    for (const auto &cycle : cycles)
        if (!command_sent(write_bus(cycle.address, cycle.value)))
            return false;
    return true;
}

} // namespace

WriteFlashThread::WriteFlashThread(QObject *parent) : QThread(parent) {}

void WriteFlashThread::canceled()
{
    stopFlag = true;
}

void WriteFlashThread::run()
{
    stopFlag = false;

    // Only whole banks that fit the bank space can be programmed, and the
    // erase cannot be taken back: refuse anything else before the device.
    if (fileSize < BANK_SIZE || fileSize % BANK_SIZE != 0 || fileSize / BANK_SIZE > kBankCount) {
        fail_with(this, tr("Error file size."));
        return;
    }
    if (!find_device("WSC")) {
        fail_with(this, tr("Can not found WSC Driver."));
        return;
    }
    if (!command_sent(device_init())) {
        fail_with(this, tr("Initialize device error."));
        return;
    }
    FlashInfo chip;
    if (!identify_flash(chip)) {
        fail_with(this, tr("Can not flash rewriteable wsc cartridge."));
        return;
    }
    if (chip.sizeBytes > 0 && fileSize > chip.sizeBytes) {
        fail_with(this, tr("The image is larger than the flash chip."));
        return;
    }

    WorkBuffer buffer(2 * BANK_SIZE);
    uint8_t *const firstHalf = buffer.data();
    uint8_t *const lastHalf = buffer.data() + BANK_SIZE;
    const QByteArray name = QFile::encodeName(fileName);
    const int banks = fileSize / BANK_SIZE;
    const int firstBank = kBankCount - banks;

    // Bank i of the file; false when it is gone or shorter than at the
    // hand-over, so stale bytes never reach the chip.
    auto readInput = [&](int bank, uint8_t *destination) {
        return read_file_at(name.constData(), destination, BANK_SIZE, bank * BANK_SIZE) == BANK_SIZE;
    };
    auto stopUnreadable = [&] { fail_with(this, tr("Can not read the input file.")); };
    auto stopDeviceLost = [&] { fail_with(this, tr("Lost the connection to the device.")); };

    // The whole image must still be readable before the chip is wiped.
    if (!readInput(banks - 1, firstHalf)) {
        stopUnreadable();
        return;
    }

    emit log(tr("Eraseing rewriteable cartridge, please wait."));
    QElapsedTimer stopwatch;
    stopwatch.start();
    if (!send_chip_erase()) {
        stopDeviceLost();
        return;
    }
    emit set_progress(0, 1);
    while ((read_word(ROM_WINDOW) & 0xFF) != 0xFF) {
        const qint64 elapsed = stopwatch.elapsed();
        emit set_progress(int(elapsed), eraseLimitMs);
        if (elapsed >= eraseLimitMs) {
            fail_with(this, tr("Time out. connection is not good."));
            return;
        }
    }
    emit set_progress(1, 1);
    emit log(time_line(tr("Eraseing finished, time : "), stopwatch.elapsed() / 1000, tr("S")));

    if (fetch_key(firstHalf) < KEY_REPLY_SIZE) {
        stopDeviceLost();
        return;
    }
    set_cipher_key(firstHalf);

    emit log(tr("Start flashing,please wait"));
    emit set_progress(0, 1);
    stopwatch.restart();

    const FrameBuilder builder = choose_builder(stableMode, chip.speedClass);
    const int framesLength = flash_frame_bytes(BANK_SIZE, builder.chunkSize);
    QElapsedTimer bankStopwatch;
    bankStopwatch.start();
    for (int i = 0; i < banks; ++i) {
        if (!readInput(i, firstHalf)) {
            stopUnreadable();
            return;
        }
        if (!command_sent(write_io(ROM_BANK_REGISTER, firstBank + i))) {
            stopDeviceLost();
            return;
        }
        bankStopwatch.restart();
        if (builder.program(ROM_WINDOW, firstHalf, BANK_SIZE) != framesLength) {
            stopDeviceLost();
            return;
        }
        if (bankStopwatch.elapsed() > bankLimitMs) {
            fail_with(this, tr("Time out! Please try stable burn/flash mode!"));
            return;
        }
        emit set_progress((i + 1) * BANK_SIZE, fileSize);
        if (stopFlag) {
            end_failure(this);
            return;
        }
    }
    emit log(time_line(tr("Flashing finished, time : "), stopwatch.elapsed() / 1000, tr("S")));

    if (!verify) {
        end_success(this);
        return;
    }

    emit log(tr("Start checking,please wait"));
    emit set_progress(0, 1);
    bool allEqual = true;
    for (int j = 0; j < banks; ++j) {
        if (!command_sent(write_io(ROM_BANK_REGISTER, firstBank + j))) {
            stopDeviceLost();
            return;
        }
        if (!readInput(j, firstHalf)) {
            stopUnreadable();
            return;
        }
        if (!read_whole(read_data(ROM_WINDOW, lastHalf, BANK_SIZE), BANK_SIZE)) {
            stopDeviceLost();
            return;
        }
        if (std::memcmp(firstHalf, lastHalf, BANK_SIZE) != 0) {
            emit log(tr("Check error, bolock  :") + QString::number(j * BANK_SIZE));
            allEqual = false;
        }
        emit set_progress((j + 1) * BANK_SIZE, fileSize);
        if (stopFlag) {
            end_failure(this);
            return;
        }
    }
    if (allEqual)
        end_success(this);
    else
        end_failure(this);
}
