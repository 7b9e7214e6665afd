#include "read_rom_thread.h"

ReadROMThread::ReadROMThread(QObject *parent) : QThread(parent) {}

void ReadROMThread::canceled()
{
    stopFlag = true;
}

void ReadROMThread::run()
{
}
