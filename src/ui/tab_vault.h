#pragma once

#include <QWidget>
#include <vector>

#include "jobs/save_vault.h"

enum class EmulatorSaveOutcome;
struct EmulatorSaveResult;
class QComboBox;
class QLabel;
class QPushButton;
class QShowEvent;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;
class TabWSC;

// How "Open folder" shows a folder. The default asks the desktop to open it;
// tests put their own in its place.
class FolderOpener
{
public:
    virtual ~FolderOpener() = default;
    virtual bool open(const QUrl &folder) = 0;
};

// The "Saves" page: every save the vault holds, by game, in the order and
// with the facts `cartkit-cli saves` lists, and what can be done with one.
// Writing one back is the workbench's Write RAM, with all its checks.
class TabVault : public QWidget
{
    Q_OBJECT
public:
    // workbench: the page that writes a save back and whose jobs fill the vault.
    explicit TabVault(TabWSC *workbench, QWidget *parent = nullptr);
    ~TabVault() override;

    // Takes ownership; null restores the desktop's.
    void setFolderOpener(FolderOpener *opener);

    QLabel *folderLabel;
    // One item per game, holding one item per save.
    QTreeWidget *saveTree;
    QPushButton *refreshButton;
    QPushButton *writeBackButton;
    QPushButton *openFolderButton;
    // The emulator the export and the import are for.
    QComboBox *emulatorBox;
    QPushButton *exportButton;
    QPushButton *importButton;
    // How the last export or import ended.
    QLabel *messageLabel;

signals:
    // A save went to the workbench: its console and bar show what follows.
    void handedToWorkbench();

public slots:
    // Reads the vault again; the save chosen stays chosen while it is there.
    void refresh();
    void push_write_back();
    void push_open_folder();
    // Export and import (tab_vault_emulators.cpp), with the rules of
    // cartkit-cli export-save and import-save; where the command line needs
    // --force, the window asks, the safe answer the default.
    void push_export();
    void push_import();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The save chosen in the list, or null (nothing, or a game, chosen).
    const VaultEntry *chosenEntry() const;
    // The game chosen, or the game of the save chosen; empty when neither.
    QString chosenGame() const;
    // Writing back needs a save chosen and the workbench idle; exporting, a save chosen.
    void updateButtons();
    // The problem with a result that wrote nothing, in the words of the
    // window; empty when it wrote what it should, or when a question the
    // user answered no has said why.
    static QString refusal(const EmulatorSaveResult &result);
    // A question that the command line answers with --force: true to go on.
    bool askToGoOn(const QString &text, const QString &stop, const QString &goOn);
    // An export that the command line makes only with --force: the size
    // the emulator takes, or a file already there.
    static bool exportNeedsConsent(EmulatorSaveOutcome outcome);
    bool consentToExport(const EmulatorSaveResult &result);
    // The ending of an export or import; done: "Exported" or "Imported".
    void showEnding(const EmulatorSaveResult &result, const QStringList &notes, const QString &done);

    TabWSC *workbench;
    std::vector<VaultEntry> entries;
    FolderOpener *folderOpener;
};
