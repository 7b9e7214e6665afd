#include "write_flash_thread.h"

WriteFlashThread::WriteFlashThread(QObject *parent) : QThread(parent) {}

void WriteFlashThread::canceled()
{
    stopFlag = true;
}

void WriteFlashThread::run()
{
}
