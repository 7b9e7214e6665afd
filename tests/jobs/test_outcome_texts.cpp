// The sentences of the jobs' endings reach their translations: a sentence
// whose context or wording drifted from the shipped files stays English in
// every language, in the window and in the jobs' lines alike.
#include <QTranslator>
#include <QtTest>

#include "jobs/outcome_texts.h"

namespace {

const JobKind kJobs[] = {JobKind::Dump, JobKind::SaveRead, JobKind::Flash, JobKind::SaveWrite};

// Every sentence of the table, as the current translation gives it: each
// job's line for each ending (JobOutcome's values run from Success to
// Cancelled), what an untouched run leaves, and the lines with facts filled in.
QStringList every_sentence()
{
    QStringList sentences;
    JobResult unstable;
    unstable.unstableBanks = {3};
    unstable.firstDifference = 0x0312A4;
    for (JobKind job : kJobs) {
        for (int outcome = int(JobOutcome::Success); outcome <= int(JobOutcome::Cancelled); ++outcome) {
            const QString text = outcome_text(job, JobOutcome(outcome), QStringLiteral("game.ws"), unstable);
            if (!text.isEmpty())
                sentences << text;
        }
        sentences << untouched_text(job);
    }
    sentences << outcome_text(JobKind::SaveRead, JobOutcome::Unstable, QString(), JobResult()) << mismatch_text(65536)
              << image_too_large_text(1048576, 524288) << removed_leftover_text(QStringLiteral("game.ws.tmp"));
    return sentences;
}

}  // namespace

class OutcomeTextsTest : public QObject
{
    Q_OBJECT
private slots:
    void everySentenceIsTranslated_data();
    void everySentenceIsTranslated();
};

void OutcomeTextsTest::everySentenceIsTranslated_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("Simplified Chinese") << "cartkit_chs";
    QTest::newRow("Japanese") << "cartkit_jpn";
}

void OutcomeTextsTest::everySentenceIsTranslated()
{
    QFETCH(QString, file);
    const QStringList english = every_sentence();
    QTranslator translator;
    QVERIFY(translator.load(file, QStringLiteral(CARTKIT_QM_DIR)));
    QCoreApplication::installTranslator(&translator);
    const QStringList translated = every_sentence();
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(translated.size(), english.size());
    QStringList untranslated;
    for (int i = 0; i < english.size(); ++i)
        if (translated[i] == english[i])
            untranslated << english[i];
    untranslated.removeDuplicates();
    QVERIFY2(untranslated.isEmpty(), qPrintable("Not translated:\n" + untranslated.join('\n')));
}

QTEST_GUILESS_MAIN(OutcomeTextsTest)
#include "test_outcome_texts.moc"
