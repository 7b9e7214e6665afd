#include "write_ram_thread.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstring>

#include "bus.h"
#include "channel.h"
#include "device_results.h"
#include "discovery.h"
#include "flash_frames.h"
#include "job_endings.h"
#include "work_buffer.h"

WriteRamThread::WriteRamThread(QObject *parent) : QThread(parent) {}

void WriteRamThread::canceled()
{
    stopFlag = true;
}

void WriteRamThread::run()
{
    stopFlag = false;

    // Above one bank only whole banks can be written; a partial last bank
    // would be dropped without a word.
    if (fileSize <= 0 || (fileSize > BANK_SIZE && fileSize % BANK_SIZE != 0)) {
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

    WorkBuffer buffer(2 * BANK_SIZE);
    uint8_t *const firstHalf = buffer.data();
    uint8_t *const lastHalf = buffer.data() + BANK_SIZE;
    const QByteArray name = QFile::encodeName(fileName);
    const bool small = fileSize < BANK_SIZE;
    const int banks = small ? 1 : fileSize / BANK_SIZE;
    const int bankLength = small ? fileSize : BANK_SIZE;

    // The file's bank j into destination; false when it is gone or shorter
    // than at the hand-over, so stale bytes never reach the cartridge.
    auto readInput = [&](int bank, uint8_t *destination) {
        return read_file_at(name.constData(), destination, BANK_SIZE, bank * BANK_SIZE) >= bankLength;
    };
    auto stopUnreadable = [&] { fail_with(this, tr("Can not read the input file.")); };
    auto stopDeviceLost = [&] { fail_with(this, tr("Lost the connection to the device.")); };

    // Its last bank must still be there before the first one overwrites the save.
    if (!readInput(banks - 1, firstHalf)) {
        stopUnreadable();
        return;
    }

    emit log(tr("Start writing,please wait"));
    emit set_progress(0, 1);
    QElapsedTimer stopwatch;
    stopwatch.start();

    for (int i = 0; i < banks; ++i) {
        if (!command_sent(write_io(SRAM_BANK_REGISTER, i))) {
            stopDeviceLost();
            return;
        }
        if (!readInput(i, firstHalf)) {
            stopUnreadable();
            return;
        }
        // Save frames are laid out as flash frames are: one sector per chunk.
        if (write_sram_frames(SRAM_WINDOW, firstHalf, bankLength) != flash_frame_bytes(bankLength, SRAM_CHUNK)) {
            stopDeviceLost();
            return;
        }
        if (small)
            break;  // no progress and no check point for a save below one bank
        emit set_progress((i + 1) * BANK_SIZE, fileSize);
        if (stopFlag) {
            end_failure(this);
            return;
        }
    }
    emit log(time_line(tr("Writing finished, time : "), stopwatch.elapsed(), tr("ms")));

    if (!verify) {
        end_success(this);
        return;
    }

    emit set_progress(0, 1);
    emit log(tr("Start checking,please wait"));
    bool allEqual = true;
    for (int j = 0; j < banks; ++j) {
        if (!command_sent(write_io(SRAM_BANK_REGISTER, j))
            || !read_whole(read_block(SRAM_WINDOW, firstHalf, bankLength), bankLength)) {
            stopDeviceLost();
            return;
        }
        if (!readInput(j, lastHalf)) {
            stopUnreadable();
            return;
        }
        if (std::memcmp(firstHalf, lastHalf, size_t(bankLength)) != 0) {
            emit log(tr("Check error, bolock  :") + QString::number(j * BANK_SIZE));
            allEqual = false;
        }
        if (small)
            break;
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
