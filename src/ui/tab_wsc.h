#pragma once

#include <QString>
#include <QWidget>

class Console;
class SettingWSC;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;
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

public slots:
    void push_info();
    void push_read_rom();
    void push_read_ram();
    void push_write_flash();
    void push_write_ram();
    void info(QString text);
    void setProgress(int ile, int max);
    void setEnabledButtons(bool stan);
    void print_error(int err);

private:
    FileChooser *fileChooser;
};
