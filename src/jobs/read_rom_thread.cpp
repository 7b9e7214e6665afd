#include "read_rom_thread.h"

#include <QElapsedTimer>
#include <QFile>

#include "bus.h"
#include "channel.h"
#include "device_results.h"
#include "discovery.h"
#include "job_endings.h"
#include "work_buffer.h"

namespace {
constexpr int kBankCount = 256;
}

ReadROMThread::ReadROMThread(QObject *parent) : QThread(parent) {}

void ReadROMThread::canceled()
{
    stopFlag = true;
}

void ReadROMThread::run()
{
    stopFlag = false;

    // A size outside one bank .. the whole bank space would put the first bank
    // below 0 or dump nothing and still call it a success.
    if (dumpSize < BANK_SIZE || dumpSize > kBankCount * BANK_SIZE) {
        fail_with(this, tr("Error dump size."));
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
    emit log(tr("Start dumping,please wait"));
    QElapsedTimer stopwatch;
    stopwatch.start();

    FileHandle *output = create_file(QFile::encodeName(fileName).constData());
    if (!output) {
        fail_with(this, tr("Can not create the output file."));
        return;
    }

    const int banks = dumpSize / BANK_SIZE;
    const int firstBank = kBankCount - banks;
    for (int i = 0; i < banks; ++i) {
        if (!command_sent(write_io(ROM_BANK_REGISTER, firstBank + i))
            || !read_whole(read_data(ROM_WINDOW, buffer.data(), BANK_SIZE), BANK_SIZE)) {
            close_file(output);
            fail_with(this, tr("Lost the connection to the device."));
            return;
        }
        if (write_handle(output, buffer.data(), BANK_SIZE) != BANK_SIZE) {
            close_file(output);
            fail_with(this, tr("Can not write the output file. Is the disk full?"));
            return;
        }
        emit set_progress((i + 1) * BANK_SIZE, dumpSize);
        if (stopFlag) {
            close_file(output);
            end_failure(this);
            return;
        }
    }
    close_file(output);

    emit log(time_line(tr("Dump finished, time : "), stopwatch.elapsed() / 1000, tr("S")));
    end_success(this);
}
