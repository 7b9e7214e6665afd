#include "ui/tab_dialog.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

#include "ui/tab_about.h"
#include "ui/tab_vault.h"
#include "ui/tab_wsc.h"

namespace {

class QuestionBox : public CloseQuestion
{
public:
    bool stopAndClose(QWidget *parent, const QString &title, const QString &text) override
    {
        QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
        QPushButton *stop = box.addButton(TabDialog::tr("Stop and close"), QMessageBox::DestructiveRole);
        QPushButton *keep = box.addButton(TabDialog::tr("Keep going"), QMessageBox::RejectRole);
        // A stray Enter or Esc must not end a transfer.
        box.setDefaultButton(keep);
        box.setEscapeButton(keep);
        box.exec();
        return box.clickedButton() == stop;
    }
};

}  // namespace

QString build_date_text(const char *compilerDate)
{
    // The compiler pads a one-digit day with a space.
    QString date = QString::fromLatin1(compilerDate);
    date.replace(QLatin1String("  "), QLatin1String(" "));
    return date;
}

TabDialog::TabDialog(QWidget *parent) : QDialog(parent), closeQuestion(new QuestionBox)
{
    // Only the words are translated; the date is the build's own.
    setWindowTitle(tr("Kovra Driver 1.0 build - ") + build_date_text(__DATE__));

    tabWidget = new QTabWidget;
    workbench = new TabWSC(nullptr);
    tabWidget->addTab(workbench, tr("WSC"));
    vault = new TabVault(workbench);
    tabWidget->addTab(vault, tr("Saves"));
    // A save written back is the workbench's job: the user watches it there.
    connect(vault, &TabVault::handedToWorkbench, tabWidget, [this] { tabWidget->setCurrentWidget(workbench); });
    tabWidget->addTab(new TabAbout(nullptr), tr("About"));

    QVBoxLayout *layout = new QVBoxLayout;
    layout->addWidget(tabWidget);
    setLayout(layout);

    // Queued from the job's thread: by then the thread has returned.
    for (QThread *job : workbench->jobs())
        connect(job, &QThread::finished, this, &TabDialog::closeIfStopped);
}

void TabDialog::setCloseQuestion(CloseQuestion *question)
{
    closeQuestion.reset(question ? question : new QuestionBox);
}

void TabDialog::reject() {}

void TabDialog::closeEvent(QCloseEvent *event)
{
    if (!workbench->jobRunning()) {
        event->accept();
        return;
    }
    event->ignore();
    if (closeWhenStopped)
        return;
    const QString text = workbench->jobWritesCartridge()
                             ? tr("A transfer is still running. If you stop it now, the cartridge will be left "
                                  "partly written. Stop it and close the window?")
                             : tr("A transfer is still running. Stop it and close the window?");
    if (!closeQuestion->stopAndClose(this, tr("Transfer running"), text))
        return;
    // The job may have ended while the question was open.
    if (!workbench->jobRunning()) {
        event->accept();
        return;
    }
    closeWhenStopped = true;
    workbench->stopRunningJob();
}

void TabDialog::closeIfStopped()
{
    if (closeWhenStopped && !workbench->jobRunning())
        close();
}
