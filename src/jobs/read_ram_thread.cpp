#include "read_ram_thread.h"

#include <QElapsedTimer>
#include <QFile>

#include "bus.h"
#include "channel.h"
#include "device_results.h"
#include "discovery.h"
#include "game_header.h"
#include "job_endings.h"
#include "work_buffer.h"

ReadRamThread::ReadRamThread(QObject *parent) : QThread(parent) {}

void ReadRamThread::canceled()
{
    stopFlag = true;
}

void ReadRamThread::run()
{
    stopFlag = false;

    if (saveSize <= 0) {
        fail_with(this, tr("Error save size."));
        return;
    }
    if (saveType != RAM_SRAM) {
        fail_with(this, tr("Not support."));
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

    WorkBuffer buffer(BANK_SIZE);
    emit log(tr("Start reading,please wait"));
    QElapsedTimer stopwatch;
    stopwatch.start();

    FileHandle *output = create_file(QFile::encodeName(fileName).constData());
    if (!output) {
        fail_with(this, tr("Can not create the output file."));
        return;
    }

    // Reads one bank (or the whole of a small save) and appends it; false
    // when it ended the run.
    auto copyBank = [&](int bank, int length) {
        if (!command_sent(write_io(SRAM_BANK_REGISTER, bank))
            || !read_whole(read_block(SRAM_WINDOW, buffer.data(), length), length)) {
            close_file(output);
            fail_with(this, tr("Lost the connection to the device."));
            return false;
        }
        if (write_handle(output, buffer.data(), length) != length) {
            close_file(output);
            fail_with(this, tr("Can not write the output file. Is the disk full?"));
            return false;
        }
        return true;
    };

    if (saveSize < BANK_SIZE) {
        if (!copyBank(0, saveSize))
            return;
    } else {
        const int banks = saveSize / BANK_SIZE;
        for (int i = 0; i < banks; ++i) {
            if (!copyBank(i, BANK_SIZE))
                return;
            emit set_progress((i + 1) * BANK_SIZE, saveSize);
            if (stopFlag) {
                close_file(output);
                end_failure(this);
                return;
            }
        }
    }
    close_file(output);

    emit log(time_line(tr("Read finished, time : "), stopwatch.elapsed(), tr("ms")));
    end_success(this);
}
