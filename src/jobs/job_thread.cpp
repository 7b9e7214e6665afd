#include "job_thread.h"

void JobThread::canceled()
{
    stopFlag = true;
}
