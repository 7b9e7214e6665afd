#include "read_ram_thread.h"

ReadRamThread::ReadRamThread(QObject *parent) : QThread(parent) {}

void ReadRamThread::canceled()
{
    stopFlag = true;
}

void ReadRamThread::run()
{
}
