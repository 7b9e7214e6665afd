#include "write_ram_thread.h"

WriteRamThread::WriteRamThread(QObject *parent) : QThread(parent) {}

void WriteRamThread::canceled()
{
    stopFlag = true;
}

void WriteRamThread::run()
{
}
