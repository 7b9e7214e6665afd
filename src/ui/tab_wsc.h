#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "cartridge_report.h"
#include "device_session.h"
#include "game_header.h"

class Console;
class SettingWSC;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;
class QThread;
class QTimer;
class ReadROMThread;
class ReadRamThread;
class WriteRamThread;
class WriteFlashThread;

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

class TabWSC : public QWidget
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
    int ask(const QString &text, const QStringList &buttons, int defaultButton, int escapeButton);
    // A file dialog that starts in the folder last used for files of the kind
    // ("rom" or "save"), offering suggestedName there, and remembers the
    // folder chosen. Empty when cancelled, or when the choice is no regular
    // file (the console says so).
    QString chooseFile(bool forSaving, const QString &kind, const QString &caption, const QString &filter,
                       const std::string &suggestedName = std::string());
    // A folder dialog that starts in dir.
    QString chooseFolder(const QString &caption, const QString &dir);

    SettingWSC *setting;
    Console *console;
    QProgressBar *progressBar;
    QPushButton *cancelButton;
    QPushButton *infoButton;
    QPushButton *dumpButton;
    QPushButton *readRamButton;
    QPushButton *flashButton;
    QPushButton *writeRamButton;
    QVBoxLayout *buttonLayout;
    QHBoxLayout *topLayout;
    QVBoxLayout *consoleLayout;
    QHBoxLayout *progressLayout;
    QVBoxLayout *tabLayout;
    ReadROMThread *readRomThread;
    ReadRamThread *readRamThread;
    WriteRamThread *writeRamThread;
    WriteFlashThread *writeFlashThread;
    // Given to every device session the tab opens (tests reach into its
    // exchanges so).
    DeviceSession::Seams deviceSeams;

public slots:
    void push_info();
    void push_read_rom();
    void push_read_ram();
    void push_write_flash();
    void push_write_ram();
    void info(QString text);
    void setProgress(int ile, int max);
    // A job's phase begins (a JobPhase): the bar's text follows it.
    void showPhase(int phase);
    // One of a reader's later reads begins: the bar names it.
    void showPass(const QString &label);
    void setEnabledButtons(bool stan);
    void print_error(int err);

private:
    // A job's last report can arrive before its thread has returned.
    void waitForJobs();
    // Waits for every job's thread to return, then starts job in the busy
    // state.
    void startJob(QThread *job);
    // Runs every 50 ms while a stop is asked for.
    void keepCancelling();
    // Cancel, or the close question's stop: the bar says so and the request
    // is repeated until the job's thread returns. During the flash erase the
    // first stop waits for the erase to end, and Cancel then offers to stop
    // waiting; a second press does that.
    void startStopping();
    // Cancel as "Stop waiting" (offered, enabled) or back as a spent Cancel.
    void offerStopWaiting(bool offered);
    // After a failure: what the run left behind, as the job tells it.
    void showClosingLines(QThread *job);
    void showProgressText(int ile, int max);
    // The bar's format with the running phase's name before it, when it has one.
    QString labelled(const QString &format) const;
    // 0 of 1, the percentage alone.
    void resetProgressBar();
    // After a reader's success: what the file holds (its digests) and, for a
    // dump, what the installed DATs know of it.
    void showVerification(QThread *job);
    // The line after an unknown ROM size code in the Info report.
    static QString unknownSizeAdvice(const CartridgeReport &report);
    // Why a slot whose header reads all 0x00 cannot be read (Info and Dump alike).
    static QString zeroHeaderAdvice();
    // One line of the Info report, as the window words it.
    void showReportLine(const CartridgeReport &report, ReportLine line);
    // A byte as the console shows codes: "0x0A".
    static QString hexByte(int value);
    static QString hexText(unsigned value, int digits);
    // Info's lines of the publisher, of the flash chip's ids, and of the
    // header's bytes as stored.
    void showPublisher(const CartridgeReport &report);
    void showFlashIds(const FlashChip &chip);
    void showHeaderBytes(const CartHeader &header);

    // The chip in the slot, before FLASH asks for a file: false, with the
    // reason in the console, when there is none, it cannot be asked, or it is
    // outside the table and the user will not have it erased; else
    // unknownChipAllowed is the code of such a chip the user agreed to, or -1.
    bool checkFlashChip(int &unknownChipAllowed);
    // The console's line when the user answered a save write's question no.
    static QString notWrittenLine();

    // Takes the device into device: true when it is ready to use; otherwise
    // the console says why not and what to do (Info and every hand-over alike).
    bool deviceReady(DeviceSession &device);
    // The device, taken before a hand-over's file dialog so that a missing or
    // busy one is reported first, and the cartridge header read through it
    // when asked for (headerRead: it arrived whole); false (the reason shown)
    // when there is no device to use.
    bool takeHandOverDevice(CartHeader *header = nullptr, bool *headerRead = nullptr);
    // Lets go of it: when a hand-over stops short, or once its job has ended.
    void releaseHandOverDevice();
    // The questions before a dump and before a save write (tab_wsc_questions.cpp);
    // false when the user chose not to go on.
    bool confirmDumpSize(const CartHeader &header, int &dumpSize);
    bool confirmSaveTarget(const CartHeader &header, bool headerRead);
    bool confirmSaveSize(const CartHeader &header, qint64 fileSize);
    // A vault save of game, for the cartridge of header (readable, not an empty slot).
    bool confirmSaveGame(const CartHeader &header, const QString &game);
    // Write RAM once its file is known: the size's question, then the job,
    // with the hand-over's device held and the target's questions answered.
    bool startWriteRam(const CartHeader &header, const QString &name);

    FileChooser *fileChooser;
    QuestionAsker *questionAsker;
    // Held from a hand-over's device check to its job's end; the job uses it.
    std::unique_ptr<DeviceSession> handOverDevice;
    // The job started last, until print_error has reported its ending.
    QThread *startedJob = nullptr;
    QTimer *stopTimer;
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
