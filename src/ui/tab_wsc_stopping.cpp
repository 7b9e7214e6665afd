// Cancel and the close question's stop, as the page shows them; the
// controller asks the job.
#include "ui/tab_wsc.h"

#include <QProgressBar>
#include <QPushButton>

#include "ui/console_view.h"
#include "ui/workbench_controller.h"

void TabWSC::stopRunningJob()
{
    if (!jobRunning())
        return;
    console->appendLine(tr("Stopping the transfer. The window closes once it has ended."));
    startStopping();
}

void TabWSC::startStopping()
{
    if (!jobRunning())
        return;
    // The second press during the erase: the job stops waiting for it.
    if (stopWaitingOffered) {
        controller->stopWaitingForErase();
        offerStopWaiting(false);
        return;
    }
    // A stop lets a running erase finish; what the button offers then is
    // the second step, which does not wait.
    if (erasing && !stopping)
        offerStopWaiting(true);
    else
        cancelButton->setEnabled(false);
    stopping = true;
    progressBar->setFormat(tr("Stopping…"));
    controller->stopJob();
}

void TabWSC::offerStopWaiting(bool offered)
{
    stopWaitingOffered = offered;
    cancelButton->setText(offered ? tr("Stop waiting") : tr("Cancel"));
    cancelButton->setToolTip(offered ? tr("Stop waiting for the erase now. The chip may be left partly erased and "
                                          "still busy; unplug the device before the next try.")
                                     : QString());
    cancelButton->setEnabled(offered);
}
