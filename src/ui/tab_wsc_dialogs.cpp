// The page's dialogs: the questions and the file choices that the
// controller asks for, through the seams that tests replace.
#include "ui/tab_wsc.h"

#include <QDir>

#include "jobs/user_file_checks.h"
#include "text/printable_text.h"
#include "ui/remembered_folders.h"
#include "ui/workbench_controller.h"

int TabWSC::ask(const QString &text, const QStringList &buttons, int defaultButton, int escapeButton)
{
    return questionAsker->ask(this, text, buttons, defaultButton, escapeButton);
}

QString TabWSC::chooseFile(bool forSaving, const QString &kind, const QString &caption, const QString &filter,
                           const std::string &suggestedName)
{
    QString folder = remembered_folder(kind);
    // The dialog offers the reader's own drive like any other; it never
    // starts there (the hand-over holds the device, so its volume is known).
    if (controller->onHandOverDevice(folder))
        folder = QDir::homePath();
    const QString start = suggestedName.empty() ? folder : QDir(folder).filePath(QString::fromStdString(suggestedName));
    const QString name = forSaving ? fileChooser->saveFileName(this, caption, start, filter)
                                   : fileChooser->openFileName(this, caption, start, filter);
    if (name.isEmpty())
        return name;
    remember_folder(kind, name);
    // The same rule as the command line's: a FIFO would hold the job (and
    // Cancel with it), a device or a directory gives or takes no image.
    const platform::PathKind found = user_file_kind(name);
    if (found != platform::PathKind::Directory && found != platform::PathKind::Special)
        return name;
    const QString what = found == platform::PathKind::Directory ? tr("a directory")
                                                                : tr("a FIFO, a device or a socket");
    //: %1 is the file chosen, %2 what it is instead.
    info(forSaving ? tr("%1 is not a regular file (%2): choose a file to write.").arg(printable_file_name(name), what)
                   : tr("%1 is not a regular file (%2): choose a file to read.").arg(printable_file_name(name), what));
    return QString();
}

QString TabWSC::chooseFolder(const QString &caption, const QString &dir)
{
    return fileChooser->folderName(this, caption, dir);
}
