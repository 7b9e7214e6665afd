#pragma once
// Drives the workbench as a user does: picks settings, answers the file
// dialog, presses a button, and records every report of the running job.

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QPair>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <functional>

#include "job_test_support.h"
#include "jobs/job_result.h"
#include "test_files.h"
#include "ui/tab_wsc.h"

class JobThread;
class QComboBox;
class QPushButton;

// Answers every file dialog with the name set last, or with the names queued
// in answers, in order; remembers the captions and the folders the dialogs
// started in.
class PresetChooser : public FileChooser
{
public:
    QString answer;
    QStringList answers;
    QStringList captions;
    QStringList startFolders;
    QString saveFileName(QWidget *, const QString &caption, const QString &, const QString &) override;
    QString openFileName(QWidget *, const QString &caption, const QString &, const QString &) override;
    QString folderName(QWidget *, const QString &caption, const QString &dir) override;

private:
    QString answerFor(const QString &caption, const QString &dir);
};

// Answers the hand-overs' questions: with the answers queued, in order, then
// with button 1, which in every question goes on ("Write anyway", "Dump
// anyway", the ROM SIZE box's size, "Erase and flash"); remembers what was
// asked. Button 0 is the safe answer.
class PresetAsker : public QuestionAsker
{
public:
    struct Question {
        QString text;
        QStringList buttons;
        int defaultButton;
        int escapeButton;
    };
    QList<int> answers;
    QList<Question> questions;
    int ask(QWidget *, const QString &text, const QStringList &buttons, int defaultButton, int escapeButton) override;
};

struct JobReport {
    QList<QPair<int, int>> progress;
    QStringList lines;
    QList<int> outcomes;
    void clear() { *this = JobReport(); }
};

class WorkbenchDriver
{
public:
    // Drives a page of its own, or one that belongs to a window.
    explicit WorkbenchDriver(TabWSC *windowPage = nullptr);
    ~WorkbenchDriver();

    TabWSC *page;
    const bool ownsPage;
    PresetChooser *chooser;  // owned by the page
    PresetAsker *asker;      // owned by the page
    JobReport report;
    // Called on the UI thread for every progress pair as it arrives.
    std::function<void(int ile, int max)> onProgress;
    // From here on, every progress pair of every job is also handed to hook on
    // the UI thread while the job waits for it to return: what the hook does
    // (a Cancel click, a second program's whole run) happens at exactly that
    // point of the job, whatever the machine's speed. The page must outlive
    // the run (no destroyPage() while a job is going).
    void pauseAtProgress(std::function<void(int ile, int max)> hook);

    // Picks the list item with this text, as a mouse pick would.
    void pick(QComboBox *box, const QString &label);
    // Answers the dialog with fileName, presses button and waits for the
    // run's outcome and for its thread to end. False on a time-out.
    bool run(QPushButton *button, const QString &fileName, int timeoutMs = 120000);
    // Answers the dialog with fileName and presses button; true when a job
    // started (the hand-over may stop first: no device, a question answered no).
    bool press(QPushButton *button, const QString &fileName);
    // Waits for the outcome of a run that is already going.
    bool waitForOutcome(int timeoutMs = 120000);
    // Destroys the page (as closing the window does); the driver is inert after.
    void destroyPage();

    QStringList consoleLines() const;
    // The last outcome line (">Success!" / ">Operation failure.") in the console.
    QString outcomeLine() const;
    // The lines between ">Operation failure." and the rule that closes the
    // run: what the run left behind; empty when the last run succeeded.
    QStringList closingLines() const;
};

// The run's last outcome line is expected; when it is not, the console says why.
#define EXPECT_OUTCOME(driver, expected)                                           \
    QVERIFY2((driver).outcomeLine() == QString(expected),                          \
             qPrintable("expected " + QString(expected) + ", the console holds:\n" \
                        + (driver).consoleLines().join('\n')))

// Holds the job's thread the first time it begins phase, until release():
// what the test does in between happens at exactly that point of the job.
class PhaseHold
{
public:
    PhaseHold(JobThread *job, JobPhase phase);
    ~PhaseHold();
    PhaseHold(const PhaseHold &) = delete;
    PhaseHold &operator=(const PhaseHold &) = delete;
    // Waits until the job is held there; false on a time-out.
    bool reached();
    void release();

private:
    JobThread *job_;
    QMetaObject::Connection connection_;
    QSemaphore reached_;
    QSemaphore released_;
    bool held_ = false;  // on the job's thread
    bool releasedByTest_ = false;
};
