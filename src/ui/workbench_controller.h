#pragma once
// The workbench's logic without its widgets: which job a button starts and
// with what, the questions asked before it, the device held meanwhile, and
// what a job's ending means. It talks to the user only through its view.

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

#include "cart/game_header.h"
#include "device/device_session.h"

class BackupRun;
class DatIndex;
class QThread;
class ReadROMThread;
class ReadRamThread;
class WriteRamThread;
class WriteFlashThread;
class WorkbenchView;

class WorkbenchController : public QObject
{
    // The window's texts, translated where the window's page shows them.
    Q_DECLARE_TR_FUNCTIONS(TabWSC)
public:
    WorkbenchController(WorkbenchView &view, QObject *parent = nullptr);
    // Stops a running job and waits for it before the jobs go.
    ~WorkbenchController() override;

    // Created once, without a parent, and reused for every run.
    ReadROMThread *const readRomThread;
    ReadRamThread *const readRamThread;
    WriteRamThread *const writeRamThread;
    WriteFlashThread *const writeFlashThread;

    // The four jobs, in creation order.
    QList<QThread *> jobs() const;
    // True while a job's thread has not yet returned, even after its last
    // report: until then it may still hold the device.
    bool jobRunning() const;
    // True while the running job writes to the cartridge (flash or save write).
    bool jobWritesCartridge() const;

    // The buttons: Info's report, and the hand-overs that start a job.
    void showInfo();
    void readRom();
    void readRam();
    void writeFlash();
    void writeRam();
    // Write RAM with file, a save the vault kept for game (its folder there),
    // instead of a file chosen in its dialog: when the cartridge in the slot
    // is another game, the user is asked first; then every check, question
    // and the backup of Write RAM follow. True when the job started.
    bool writeVaultSave(const QString &file, const QString &game);

    // "Back up cartridge": a folder chosen (the backup folder at first), then
    // the ROM and the save read into a folder of the game's there, one job
    // after the other (BackupRun), the folder shown at the end
    // (workbench_backup.cpp).
    void backUp();

    // True when path lies on the volume of the device the hand-over holds
    // (user_file_on_device, as an input); false while it holds none.
    bool onHandOverDevice(const QString &path) const;

    // Given to every device session the workbench opens (tests reach into its
    // exchanges so).
    DeviceSession::Seams deviceSeams;

    // Asks the running job to stop; once is enough.
    void stopJob();
    // The second step during the flash erase: the job stops waiting for it.
    void stopWaitingForErase();
    // The started job's last report, err as the jobs' error signal gives it:
    // the ending's lines, then the device is let go.
    void finishRun(int err);

private:
    // A job's last report can arrive before its thread has returned.
    void waitForJobs();
    // Waits for every job's thread to return, then starts a run of request
    // (with the hand-over's device) on job in the busy state.
    template <class Job, class Request>
    void startJob(Job *job, Request request);
    // After a failure: what the run left behind, as the job tells it.
    void showClosingLines(QThread *job);
    // After a reader's success: what the file holds (its digests) and, for a
    // dump, what the installed DATs know of it.
    void showVerification(QThread *job);

    // Opens the device's session: true when it is ready to use; otherwise the
    // console says why not and what to do (Info and every hand-over alike).
    bool deviceReady(DeviceSession &device);
    // The device, taken before a hand-over's file dialog so that a missing or
    // busy one is reported first, and the cartridge header read through it
    // when asked for (headerRead: it arrived whole); false (the reason shown)
    // when there is no device to use.
    bool takeHandOverDevice(CartHeader *header = nullptr, bool *headerRead = nullptr);
    // Lets go of it: when a hand-over stops short, or once its job has ended.
    void releaseHandOverDevice();

    // The chip in the slot, before FLASH asks for a file: false, with the
    // reason in the console, when there is none, it cannot be asked, or it is
    // outside the table and the user will not have it erased; else
    // unknownChipAllowed is the code of such a chip the user agreed to, or -1.
    bool checkFlashChip(int &unknownChipAllowed);
    // The questions before a dump and before a save write
    // (workbench_questions.cpp); false when the user chose not to go on.
    bool confirmDumpSize(const CartHeader &header, int &dumpSize);
    bool confirmSaveTarget(const CartHeader &header, bool headerRead);
    bool confirmSaveSize(const CartHeader &header, qint64 fileSize);
    // A vault save of game (empty: another file), for the cartridge of
    // header; an empty slot or an unreadable header has no game to compare.
    bool confirmSaveGame(const CartHeader &header, bool headerRead, const QString &game);
    // A save write's question about a doubt; true on "Write anyway".
    bool askToWriteAnyway(const QString &text);
    // The console's line when the user answered a save write's question no.
    static QString notWrittenLine();
    // Write RAM once its file is known: the size's question, then the job,
    // with the hand-over's device held and the target's questions answered.
    bool startWriteRam(const CartHeader &header, const QString &name);

    // After each read of a backup: the save's read next, or the backup's end.
    void continueBackup(QThread *ended);
    // The folder made and what it holds, or why there is none; the device let go.
    void endBackup();

    WorkbenchView &view;
    // Held from a hand-over's device check to its job's end; the job is given it.
    std::unique_ptr<DeviceSession> handOverDevice;
    // The job started last, until its last report has been shown.
    QThread *startedJob = nullptr;
    // A backup's, from its folder's choice to its end.
    std::unique_ptr<DatIndex> backupDats;
    std::unique_ptr<BackupRun> backup;
};
