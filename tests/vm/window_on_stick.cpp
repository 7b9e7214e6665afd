// The window against the USB stick, for the virtual machine's suite: Info, then
// a dump to OUTPUT, with the device found as the program finds it. Prints the
// console; exits 0 when both ran to their end and the dump succeeded.
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <cstdio>

#include "ui/tab_dialog.h"
#include "ui/tab_wsc.h"
#include "workbench_driver.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    TabDialog dialog(nullptr);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return 1;
    auto *page = qobject_cast<TabWSC *>(dialog.tabWidget->widget(0));
    WorkbenchDriver driver(page);

    QTest::mouseClick(page->infoButton, Qt::LeftButton);
    const bool infoEnded = QTest::qWaitFor([page] { return page->infoButton->isEnabled(); }, 120000);
    const bool dumped = driver.run(page->dumpButton, QString::fromLocal8Bit(argv[1]), 300000)
                        && driver.outcomeLine() == QLatin1String(">Success!");
    for (const QString &line : driver.consoleLines())
        std::printf("%s\n", qPrintable(line));
    return infoEnded && dumped ? 0 : 1;
}
