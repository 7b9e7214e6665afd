// Which translation the program installs, and what it translates.
#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>

#include <sys/inotify.h>
#include <unistd.h>

#include "app/translation.h"
#include "ui/console_view.h"
#include "ui/setting_wsc.h"
#include "ui/tab_about.h"
#include "ui/tab_dialog.h"
#include "ui/tab_vault.h"
#include "ui/tab_wsc.h"

namespace {

const char kTitleSource[] = "Kovra Driver 1.0 build - ";
const char kNotice[] = "cartkit " CARTKIT_VERSION "\nCopyright (C) 2026 The cartkit developers";
const char kQtSource[] = "Look in:";

// Puts the test's stand-in for Qt's translation of lang into dir, under the
// name Qt's own file has.
bool copy_test_qt_file(const QString &lang, const QString &dir)
{
    return QFile::copy(TEST_QM_DIR "/test_qtbase_" + lang + ".qm", dir + "/qtbase_" + lang + ".qm");
}

// Tells whether a file was opened since the watch began.
class OpenWatch
{
public:
    explicit OpenWatch(const QString &path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        watching_ = fd_ >= 0 && inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN) >= 0;
    }
    ~OpenWatch()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    bool watching() const { return watching_; }
    bool opened()
    {
        char events[4096];
        return read(fd_, events, sizeof events) > 0;
    }

private:
    int fd_;
    bool watching_ = false;
};

// Every text a widget shows, with the widget's class for the message.
QStringList shown_texts(QWidget *root)
{
    QStringList texts;
    const auto add = [&texts](const QObject *w, const QString &t) {
        if (!t.isEmpty())
            texts << QString::fromLatin1(w->metaObject()->className()) + ": " + t;
    };
    for (QWidget *w : root->findChildren<QWidget *>()) {
        add(w, w->toolTip());
        if (auto *label = qobject_cast<QLabel *>(w))
            add(w, label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            add(w, button->text());
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            add(w, group->title());
        else if (auto *console = dynamic_cast<ConsoleView *>(w))
            add(w, console->toPlainText());
        else if (auto *tabs = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < tabs->count(); ++i)
                add(w, tabs->tabText(i));
    }
    return texts;
}

// Texts that stay as they are in every language.
bool stays_untranslated(const QString &text)
{
    const QString shown = text.section(": ", 1);
    return shown == "WSC" || shown == kNotice;
}

// The window's texts; of the lists only the one item that is not catalogue
// data, the RAM size list's "NONE".
QStringList window_texts(TabDialog &dialog)
{
    QStringList texts = shown_texts(&dialog);
    auto *page = qobject_cast<TabWSC *>(dialog.tabWidget->widget(0));
    texts << "RAM size list: " + page->setting->ramSizeBox->itemText(0);
    return texts;
}

}  // namespace

class TranslationTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt's own translation comes only with one of ours, for the same
    // language; ours alone decides which language that is.
    void chooses_by_file_presence_data()
    {
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QStringList>("qtBeside");
        QTest::addColumn<QStringList>("qtInQtDir");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("qtText");

        const QStringList both = {"zh_CN", "ja"};
        QTest::newRow("both: Chinese wins, with Qt's Chinese") << true << true << both << both << "CHS build - "
                                                               << "QT-CHS Look in:";
        QTest::newRow("only Japanese, Qt's beside it")
            << false << true << QStringList{"ja"} << QStringList{} << "JPN build - "
            << "QT-JPN Look in:";
        QTest::newRow("only Japanese, Qt's in Qt's directory")
            << false << true << QStringList{} << QStringList{"ja"} << "JPN build - "
            << "QT-JPN Look in:";
        QTest::newRow("only Japanese, Qt's only in Chinese")
            << false << true << QStringList{"zh_CN"} << QStringList{"zh_CN"} << "JPN build - " << kQtSource;
        QTest::newRow("only Chinese, no Qt translation")
            << true << false << QStringList{} << QStringList{} << "CHS build - " << kQtSource;
        QTest::newRow("none: English, Qt's untouched") << false << false << both << both << kTitleSource << kQtSource;
    }

    void chooses_by_file_presence()
    {
        QFETCH(bool, chinese);
        QFETCH(bool, japanese);
        QFETCH(QStringList, qtBeside);
        QFETCH(QStringList, qtInQtDir);
        QFETCH(QString, title);
        QFETCH(QString, qtText);

        QTemporaryDir exeDir;
        QTemporaryDir qtDir;
        QVERIFY(exeDir.isValid() && qtDir.isValid());
        const QString chs = exeDir.filePath("cartkit_chs.qm");
        const QString jpn = exeDir.filePath("cartkit_jpn.qm");
        if (chinese)
            QVERIFY(QFile::copy(TEST_QM_DIR "/test_chs.qm", chs));
        if (japanese)
            QVERIFY(QFile::copy(TEST_QM_DIR "/test_jpn.qm", jpn));
        for (const QString &lang : qtBeside)
            QVERIFY(copy_test_qt_file(lang, exeDir.path()));
        for (const QString &lang : qtInQtDir)
            QVERIFY(copy_test_qt_file(lang, qtDir.path()));
        OpenWatch jpnWatch(jpn);
        QCOMPARE(jpnWatch.watching(), japanese);

        QTranslator translator;
        QTranslator qtTranslator;
        const Language *language = install_translation(*QCoreApplication::instance(), translator, qtTranslator,
                                                       exeDir.path(), qtDir.path());

        QCOMPARE(language != nullptr, chinese || japanese);
        if (language)
            QCOMPARE(QString(language->file), chinese ? "cartkit_chs.qm" : "cartkit_jpn.qm");
        QCOMPARE(QCoreApplication::translate("TabDialog", kTitleSource), title);
        QCOMPARE(QCoreApplication::translate("QFileDialog", kQtSource), qtText);
        if (japanese)
            QCOMPARE(jpnWatch.opened(), !chinese);
    }

    // The user links our file beside the program; Qt's is found beside the
    // link's target, where the package puts both.
    void finds_qt_translation_beside_the_linked_file()
    {
        QTemporaryDir exeDir;
        QTemporaryDir shareDir;
        QVERIFY(exeDir.isValid() && shareDir.isValid());
        QVERIFY(QFile::copy(TEST_QM_DIR "/test_jpn.qm", shareDir.filePath("cartkit_jpn.qm")));
        QVERIFY(copy_test_qt_file("ja", shareDir.path()));
        QVERIFY(QFile::link(shareDir.filePath("cartkit_jpn.qm"), exeDir.filePath("cartkit_jpn.qm")));

        QTranslator translator;
        QTranslator qtTranslator;
        QVERIFY(install_translation(*QCoreApplication::instance(), translator, qtTranslator, exeDir.path(), QString()));
        QCOMPARE(QCoreApplication::translate("TabDialog", kTitleSource), QString("JPN build - "));
        QCOMPARE(QCoreApplication::translate("QFileDialog", kQtSource), QString("QT-JPN Look in:"));
    }

    void title_date_stays_untranslated()
    {
        QTranslator translator;
        QVERIFY(translator.load(TEST_QM_DIR "/test_chs.qm"));
        QCoreApplication::installTranslator(&translator);

        TabDialog dialog(nullptr);
        const QString title = dialog.windowTitle();
        QVERIFY2(title.startsWith("CHS build - "), qPrintable(title));
        const QString date = title.mid(QString("CHS build - ").size());
        QVERIFY2(QRegularExpression("^[A-Z][a-z]{2} [1-9][0-9]? [0-9]{4}$").match(date).hasMatch(), qPrintable(date));
    }

    void build_date_drops_the_day_padding()
    {
        QCOMPARE(build_date_text("Dec  4 2016"), QString("Dec 4 2016"));
        QCOMPARE(build_date_text("Dec 14 2016"), QString("Dec 14 2016"));
    }

    void window_holds_workbench_saves_then_about()
    {
        TabDialog dialog(nullptr);
        QTabWidget *tabs = dialog.tabWidget;
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QString("WSC"));
        QVERIFY(qobject_cast<TabWSC *>(tabs->widget(0)));
        QCOMPARE(tabs->tabText(1), QString("Saves"));
        QVERIFY(qobject_cast<TabVault *>(tabs->widget(1)));
        QCOMPARE(tabs->tabText(2), QString("About"));
        QVERIFY(qobject_cast<TabAbout *>(tabs->widget(2)));
        QCOMPARE(tabs->currentIndex(), 0);
    }

    void about_page_translates_all_but_the_notice()
    {
        // The test file translates the notice too, so that a lookup would show.
        QTranslator translator;
        QVERIFY(translator.load(TEST_QM_DIR "/test_chs.qm"));
        QCoreApplication::installTranslator(&translator);

        TabAbout page(nullptr);
        QCOMPARE(page.groupBox->title(), QString("CHS group"));
        QCOMPARE(page.titleLabel->text(), QString("CHS title"));
        QCOMPARE(page.noticeLabel->text(), QString(kNotice));

        QLayout *column = page.groupBox->layout();
        const QList<QLabel *> order = {page.titleLabel, page.noticeLabel, page.webLabel, page.descriptionLabel,
                                       page.sessionLogLabel};
        QCOMPARE(column->count(), order.size());
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(column->itemAt(i)->widget(), order[i]);
        QVERIFY(page.webLabel->openExternalLinks());
        QVERIFY(page.webLabel->text().contains("href=\"https://cartkit.github.io/\""));
    }

    // The build puts Qt's translations beside ours; through the link a user
    // makes, they translate what the window shows of Qt's: the file dialog
    // and the console's context menu.
    void shipped_qt_translations_come_with_ours_data()
    {
        QTest::addColumn<QString>("ours");
        QTest::newRow("Chinese") << "cartkit_chs.qm";
        QTest::newRow("Japanese") << "cartkit_jpn.qm";
    }

    void shipped_qt_translations_come_with_ours()
    {
        QFETCH(QString, ours);
        QTemporaryDir exeDir;
        QVERIFY(exeDir.isValid());
        QVERIFY(QFile::link(CARTKIT_QM_DIR "/" + ours, exeDir.filePath(ours)));

        QTranslator translator;
        QTranslator qtTranslator;
        QVERIFY(install_translation(*QCoreApplication::instance(), translator, qtTranslator, exeDir.path(), QString()));
        const QList<QPair<const char *, const char *>> qtTexts = {
            {"QFileDialog", "Look in:"},  {"QFileDialog", "File &name:"},  {"QPlatformTheme", "Save"},
            {"QPlatformTheme", "Cancel"}, {"QWidgetTextControl", "&Copy"}, {"QWidgetTextControl", "Select All"}};
        for (const auto &text : qtTexts)
            QVERIFY2(QCoreApplication::translate(text.first, text.second) != text.second, text.second);
    }

    // The shipped files must match the program's source texts exactly: a text
    // that drifted from its entry silently stays English.
    void shipped_files_translate_every_window_text_data()
    {
        QTest::addColumn<QString>("qm");
        QTest::newRow("Chinese") << CARTKIT_QM_DIR "/cartkit_chs.qm";
        QTest::newRow("Japanese") << CARTKIT_QM_DIR "/cartkit_jpn.qm";
    }

    void shipped_files_translate_every_window_text()
    {
        QFETCH(QString, qm);
        TabDialog english(nullptr);
        const QStringList source = window_texts(english);

        QTranslator translator;
        QVERIFY(translator.load(qm));
        QCoreApplication::installTranslator(&translator);
        TabDialog translated(nullptr);
        const QStringList shown = window_texts(translated);

        QVERIFY(translated.windowTitle() != english.windowTitle());
        QCOMPARE(shown.size(), source.size());
        QVERIFY(source.size() > 20);
        for (int i = 0; i < source.size(); ++i) {
            if (stays_untranslated(source[i]))
                QCOMPARE(shown[i], source[i]);
            else
                QVERIFY2(shown[i] != source[i], qPrintable("not translated: " + source[i]));
        }
    }
};

QTEST_MAIN(TranslationTest)
#include "translation_test.moc"
