#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "device/device_session.h"
#include "ui/workbench_view.h"

class ConsoleView;
class SettingWSC;
class QProgressBar;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;
class QThread;
class ReadROMThread;
class ReadRamThread;
class WriteRamThread;
class WriteFlashThread;
class WorkbenchController;

// Where the hand-overs get their file names. The default asks with the
// toolkit's file dialogs; tests put their own in its place.
class FileChooser
{
public:
    virtual ~FileChooser() = default;
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    // An existing folder; empty when cancelled.
    virtual QString folderName(QWidget *parent, const QString &caption, const QString &dir) = 0;
};

// Where the hand-overs ask the user before going on: before a step that
// cannot be undone, or one that would give a wrong result. The default shows
// a message box; tests answer in its place.
class QuestionAsker
{
public:
    virtual ~QuestionAsker() = default;
    // The index of the button chosen among buttons (captions, left to
    // right); Esc or closing the box chooses escapeButton.
    virtual int ask(QWidget *parent, const QString &text, const QStringList &buttons, int defaultButton,
                    int escapeButton) = 0;
};

// The workbench page: its widgets, wired to the controller that decides
// what a button does, and the display slots that the jobs report to.
class TabWSC : public QWidget, public WorkbenchView
{
    Q_OBJECT
public:
    explicit TabWSC(QWidget *parent = nullptr);
    // Stops a running job as Cancel does and waits for it before the page goes.
    ~TabWSC() override;

    // Takes ownership; null restores the file dialogs.
    void setFileChooser(FileChooser *chooser);
    // Takes ownership; null restores the message boxes.
    void setQuestionAsker(QuestionAsker *asker);
    // Milliseconds from any fixed point; the bar's rate and time left are
    // measured with it. Tests put a clock of their own here.
    void setProgressClock(std::function<qint64()> nowMs);

    // The four jobs, in creation order.
    QList<QThread *> jobs() const;
    // True while a job's thread has not yet returned, even after its last
    // report: until then it may still hold the device.
    bool jobRunning() const;
    // True while the running job writes to the cartridge (flash or save write).
    bool jobWritesCartridge() const;
    // Asks the running job to stop, says so in the console and keeps asking
    // until its thread has returned.
    void stopRunningJob();

    // Write RAM with file, a save the vault kept for game (its folder there),
    // instead of a file chosen in its dialog: when the cartridge in the slot
    // is another game, the user is asked first; then every check, question
    // and the backup of Write RAM follow. True when the job started.
    bool writeVaultSave(const QString &file, const QString &game);

    // The window's questions and file dialogs go through the page's seams.
    int ask(const QString &text, const QStringList &buttons, int defaultButton, int escapeButton) override;
    // A file dialog that starts in the folder last used for files of the kind
    // ("rom" or "save"), offering suggestedName there, and remembers the
    // folder chosen. Empty when cancelled, or when the choice is no regular
    // file (the console says so).
    QString chooseFile(bool forSaving, const QString &kind, const QString &caption, const QString &filter,
                       const std::string &suggestedName = std::string()) override;
    // A folder dialog that starts in dir.
    QString chooseFolder(const QString &caption, const QString &dir) override;

    SettingWSC *setting;
    ConsoleView *console;
    QProgressBar *progressBar;
    QPushButton *cancelButton;
    QPushButton *infoButton;
    QPushButton *dumpButton;
    QPushButton *readRamButton;
    QPushButton *flashButton;
    QPushButton *writeRamButton;
    QPushButton *backupButton;
    // "Open folder", under the console once a backup has made its folder.
    QLabel *openFolderLink;
    QVBoxLayout *buttonLayout;
    QHBoxLayout *topLayout;
    QVBoxLayout *consoleLayout;
    QHBoxLayout *progressLayout;
    QVBoxLayout *tabLayout;
    ReadROMThread *readRomThread;
    ReadRamThread *readRamThread;
    WriteRamThread *writeRamThread;
    WriteFlashThread *writeFlashThread;
    // Given to every device session the page opens (tests reach into its
    // exchanges so).
    DeviceSession::Seams &deviceSeams();

public slots:
    void push_info();
    void push_read_rom();
    void push_read_ram();
    void push_write_flash();
    void push_write_ram();
    void push_backup();
    void info(QString text) override;
    void setProgress(int ile, int max);
    // A job's phase begins (a JobPhase): the bar's text follows it.
    void showPhase(int phase);
    // One of a reader's later reads begins: the bar names it.
    void showPass(const QString &label);
    void setEnabledButtons(bool stan);
    void print_error(int err);

private:
    // The rest of the controller's view.
    void showLiteral(const QString &text) override;
    TransferSettings transferSettings() override;
    void showCartridgeSizes(const GameInfo *game) override;
    void enterBusyState() override;
    void showBackupFolder(const QString &folder) override;

    // Cancel, or the close question's stop: the bar says so and the
    // controller asks the job until its thread returns. During the flash
    // erase the first stop waits for the erase to end, and Cancel then offers
    // to stop waiting; a second press does that.
    void startStopping();
    // Cancel as "Stop waiting" (offered, enabled) or back as a spent Cancel.
    void offerStopWaiting(bool offered);
    void showProgressText(int ile, int max);
    // The bar's format with the running phase's name before it, when it has one.
    QString labelled(const QString &format) const;
    // 0 of 1, the percentage alone.
    void resetProgressBar();

    FileChooser *fileChooser;
    QuestionAsker *questionAsker;
    // Owned; ended first, so that a running job stops before the widgets go.
    WorkbenchController *controller;
    std::function<qint64()> clock;
    // Where the running phase began, for the rate and the time left.
    qint64 phaseStartMs = 0;
    // The running phase is the flash chip's erase: its pairs count
    // milliseconds of the erase wait, not bytes.
    bool erasing = false;
    // The name the bar shows for the running phase, when the percentage alone would mislead.
    QString phaseLabel;
    // A stop is asked for: the bar says so until the run has ended.
    bool stopping = false;
    // A stop came during the erase: Cancel offers to stop waiting for it.
    bool stopWaitingOffered = false;
};
