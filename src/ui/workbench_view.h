#pragma once
// What the workbench's controller needs of its view: the user's answers and
// file choices, the settings panel's values, the console and the buttons.
// The window's page is one; a test can be another, without dialogs.

#include <QString>
#include <QStringList>
#include <string>

struct GameInfo;

// The settings panel's choices, as the hand-overs give them to the jobs.
struct TransferSettings {
    int romSize = 0;
    int passes = 1;
    int ramSize = 0;
    int ramType = 0;
    bool stableBurn = true;
    bool verify = false;
};

class WorkbenchView
{
public:
    virtual ~WorkbenchView() = default;
    // The index of the button chosen among buttons (captions, left to
    // right); Esc or closing the question chooses escapeButton.
    virtual int ask(const QString &text, const QStringList &buttons, int defaultButton, int escapeButton) = 0;
    // A file of the kind ("rom" or "save") to write (forSaving) or read;
    // empty when cancelled or when the choice is no regular file.
    virtual QString chooseFile(bool forSaving, const QString &kind, const QString &caption, const QString &filter,
                               const std::string &suggestedName = std::string()) = 0;
    // A folder, the dialog starting in dir; empty when cancelled.
    virtual QString chooseFolder(const QString &caption, const QString &dir) = 0;
    // A backup's folder, at its end: the user can open it from there.
    virtual void showBackupFolder(const QString &folder) = 0;
    // A console line of our own (markup rendered), and one from outside
    // (file names, device answers: shown as it stands).
    virtual void info(QString text) = 0;
    virtual void showLiteral(const QString &text) = 0;
    virtual TransferSettings transferSettings() = 0;
    // The sizes of the game the Info report found; null: the start-up sizes.
    virtual void showCartridgeSizes(const GameInfo *game) = 0;
    // A job starts: only Cancel can be pressed, and the bar starts empty.
    virtual void enterBusyState() = 0;
};
