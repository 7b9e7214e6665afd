// Starts the window as the program does, in the language whose files lie in
// LANGUAGE_DIR (none: English), drives it against the device that
// CARTKIT_DEVICE names, and saves pictures of it to OUTPUT_DIR:
//   start, tooltip, file-dialog, context-menu, info, [info-unknown-chip],
//   job (a dump while it runs), job-done, saves, about.
// UNKNOWN_CHIP_DEVICE, when given, is a second device whose flash chip is not
// in the table. Prints which fonts draw a Han sample in the window and in the
// console.
#include <QApplication>
#include <QDir>
#include <QGlyphRun>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRawFont>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>
#include <QtTest>
#include <cstdio>

#include "app/translation.h"
#include "ui/console_view.h"
#include "ui/tab_dialog.h"
#include "ui/tab_wsc.h"
#include "workbench_driver.h"

namespace {

QString outputDir;

bool save(QWidget *widget, const char *name)
{
    const QString path = outputDir + '/' + name + ".png";
    const bool saved = widget && widget->grab().save(path);
    std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
    return saved;
}

// The fonts that draw text in font, run by run.
QString fonts_drawing(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns())
        families << run.rawFont().familyName();
    return families.join(", ");
}

QWidget *top_level_of_class(const char *className)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits(className))
            return w;
    return nullptr;
}

bool idle(const TabWSC *page)
{
    return page->infoButton->isEnabled() && !page->cancelButton->isEnabled();
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle("fusion");
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [LANGUAGE_DIR [UNKNOWN_CHIP_DEVICE]]\n", argv[0]);
        return 2;
    }
    outputDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outputDir);
    const QString languageDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QString unknownChipDevice = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();

    QTranslator translator;
    QTranslator qtTranslator;
    if (!languageDir.isEmpty()) {
        const Language *language = install_translation(app, translator, qtTranslator, languageDir,
                                                       qt_translations_dir());
        if (language)
            use_language_fonts_and_locale(*language);
    }

    // A vault of the pictures' own, which the save read below fills.
    QTemporaryDir userData;
    qputenv("XDG_DATA_HOME", QFile::encodeName(userData.path()));

    TabDialog dialog(nullptr);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return 1;
    auto *page = qobject_cast<TabWSC *>(dialog.tabWidget->widget(0));

    std::printf("window title: %s\n", qPrintable(dialog.windowTitle()));
    const QString han = QString::fromUtf8("直骨今关");
    std::printf("window font draws %s with: %s\n", qPrintable(han),
                qPrintable(fonts_drawing(han, page->infoButton->font())));
    std::printf("console font draws %s with: %s\n", qPrintable(han),
                qPrintable(fonts_drawing(han, page->console->font())));

    bool ok = save(&dialog, "start");
    // Room for a whole report in the console from here on.
    dialog.resize(dialog.width(), dialog.height() + 200);

    QToolTip::showText(page->dumpButton->mapToGlobal(page->dumpButton->rect().center()), page->dumpButton->toolTip(),
                       page->dumpButton);
    // A wait that runs out shows as a picture that could not be saved.
    (void)QTest::qWaitFor([] { return top_level_of_class("QTipLabel") != nullptr; }, 2000);
    ok &= save(top_level_of_class("QTipLabel"), "tooltip");
    QToolTip::hideText();

    // The real file dialog, as Dump opens it; cancelled once it has been seen.
    QTimer::singleShot(0, [&ok] {
        (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
        QWidget *fileDialog = QApplication::activeModalWidget();
        QTest::qWait(300);
        ok &= save(fileDialog, "file-dialog");
        if (auto *d = qobject_cast<QDialog *>(fileDialog))
            d->reject();
    });
    QTest::mouseClick(page->dumpButton, Qt::LeftButton);

    QMenu *menu = page->console->createStandardContextMenu();
    menu->popup(page->console->mapToGlobal(QPoint(40, 40)));
    (void)QTest::qWaitForWindowExposed(menu);
    ok &= save(menu, "context-menu");
    menu->close();
    delete menu;

    QTest::mouseClick(page->infoButton, Qt::LeftButton);
    ok &= save(&dialog, "info");

    if (!unknownChipDevice.isEmpty()) {
        const QByteArray demoDevice = qgetenv("CARTKIT_DEVICE");
        qputenv("CARTKIT_DEVICE", unknownChipDevice.toLocal8Bit());
        QTest::mouseClick(page->infoButton, Qt::LeftButton);
        qputenv("CARTKIT_DEVICE", demoDevice);
        ok &= save(&dialog, "info-unknown-chip");
    }

    QTemporaryDir work;
    auto *chooser = new PresetChooser;
    chooser->answer = work.filePath("game.ws");
    page->setFileChooser(chooser);
    QTest::mouseClick(page->dumpButton, Qt::LeftButton);
    const bool running = QTest::qWaitFor(
        [page] { return page->progressBar->value() > 0 && page->progressBar->value() < page->progressBar->maximum(); },
        60000);
    ok &= running && save(&dialog, "job");
    ok &= QTest::qWaitFor([page] { return idle(page); }, 120000) && save(&dialog, "job-done");

    // The Saves tab, holding the save that Read RAM keeps there; Info first
    // gives the panel the demo's save size (the unknown chip's Info cleared it).
    QTest::mouseClick(page->infoButton, Qt::LeftButton);
    chooser->answer = work.filePath("game.sav");
    QTest::mouseClick(page->readRamButton, Qt::LeftButton);
    ok &= QTest::qWaitFor([page] { return idle(page); }, 120000);
    dialog.tabWidget->setCurrentIndex(1);
    ok &= save(&dialog, "saves");

    dialog.tabWidget->setCurrentIndex(2);
    ok &= save(&dialog, "about");
    return ok ? 0 : 1;
}
