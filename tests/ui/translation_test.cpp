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

#include "console.h"
#include "setting_wsc.h"
#include "tab_about.h"
#include "tab_dialog.h"
#include "tab_wsc.h"
#include "translation.h"

namespace {

const char kTitleSource[] = "Kovra Driver 1.0 build - ";
const char kNotice[] = "cartkit " CARTKIT_VERSION "\nCopyright (C) 2026 The cartkit developers";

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
        else if (auto *console = dynamic_cast<Console *>(w))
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

} // namespace

class TranslationTest : public QObject
{
    Q_OBJECT

private slots:
    void chooses_by_file_presence_data()
    {
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QString>("title");

        QTest::newRow("both: Chinese wins") << true << true << "CHS build - ";
        QTest::newRow("only Japanese") << false << true << "JPN build - ";
        QTest::newRow("only Chinese") << true << false << "CHS build - ";
        QTest::newRow("none") << false << false << kTitleSource;
    }

    void chooses_by_file_presence()
    {
        QFETCH(bool, chinese);
        QFETCH(bool, japanese);
        QFETCH(QString, title);

        QTemporaryDir exeDir;
        QVERIFY(exeDir.isValid());
        const QString chs = exeDir.filePath("cartkit_chs.qm");
        const QString jpn = exeDir.filePath("cartkit_jpn.qm");
        if (chinese)
            QVERIFY(QFile::copy(TEST_QM_DIR "/test_chs.qm", chs));
        if (japanese)
            QVERIFY(QFile::copy(TEST_QM_DIR "/test_jpn.qm", jpn));
        OpenWatch jpnWatch(jpn);
        QCOMPARE(jpnWatch.watching(), japanese);

        QTranslator translator;
        const bool installed = install_translation(*QCoreApplication::instance(), translator, exeDir.path());

        QCOMPARE(installed, chinese || japanese);
        QCOMPARE(QCoreApplication::translate("TabDialog", kTitleSource), title);
        if (japanese)
            QCOMPARE(jpnWatch.opened(), !chinese);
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
        QVERIFY2(QRegularExpression("^[A-Z][a-z]{2} [1-9][0-9]? [0-9]{4}$").match(date).hasMatch(),
                 qPrintable(date));
    }

    void build_date_drops_the_day_padding()
    {
        QCOMPARE(build_date_text("Dec  4 2016"), QString("Dec 4 2016"));
        QCOMPARE(build_date_text("Dec 14 2016"), QString("Dec 14 2016"));
    }

    void window_holds_workbench_then_about()
    {
        TabDialog dialog(nullptr);
        QTabWidget *tabs = dialog.tabWidget;
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QString("WSC"));
        QVERIFY(qobject_cast<TabWSC *>(tabs->widget(0)));
        QCOMPARE(tabs->tabText(1), QString("About"));
        QVERIFY(qobject_cast<TabAbout *>(tabs->widget(1)));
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
        const QList<QLabel *> order = {page.titleLabel, page.noticeLabel, page.webLabel, page.descriptionLabel};
        QCOMPARE(column->count(), order.size());
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(column->itemAt(i)->widget(), order[i]);
        QVERIFY(page.webLabel->openExternalLinks());
        QVERIFY(page.webLabel->text().contains("href=\"https://cartkit.github.io/\""));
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
