// The save vault's page: its list and the actions on a save in it.
#include "ui/tab_vault.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "jobs/image_digest.h"
#include "text/printable_text.h"
#include "ui/tab_wsc.h"

namespace {

// The opener in use until setFolderOpener() puts another in its place; both the constructor and a
// null passed to that setter create one.
class DesktopFolderOpener : public FolderOpener
{
public:
    bool open(const QUrl &folder) override { return QDesktopServices::openUrl(folder); }
};

// Item data: the entry's index in the list read, or kGameItem for a game's item.
constexpr int kEntryRole = Qt::UserRole;
// Save items and game items alike carry the game's name here exactly as the vault gives it. The
// text on screen has passed through printable_file_name(), so comparisons and folder lookups use
// this role, not the text.
constexpr int kGameRole = Qt::UserRole + 1;
// Negative, so it cannot collide with an index into entries, which starts at 0.
constexpr int kGameItem = -1;

// Only "backup" gets a word of its own; whatever else the vault records is shown as "read".
QString kind_text(const QString &kind)
{
    return kind == QLatin1String("backup") ? TabVault::tr("backup") : TabVault::tr("read");
}

}  // namespace

// workbench must be fully built by now: its jobs are connected here, and refresh() at the end asks
// it whether one is running.
TabVault::TabVault(TabWSC *workbench, QWidget *parent)
    : QWidget(parent), workbench(workbench), folderOpener(new DesktopFolderOpener)
{
    folderLabel = new QLabel(this);
    // Left to itself, a QLabel guesses whether its text is rich text, and a folder name that looks
    // like markup would then be rendered instead of shown.
    folderLabel->setTextFormat(Qt::PlainText);
    folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    saveTree = new QTreeWidget(this);
    saveTree->setHeaderLabels({tr("Game / time"), tr("Kind"), tr("Size"), tr("CRC32")});
    saveTree->setSelectionMode(QAbstractItemView::SingleSelection);
    saveTree->setUniformRowHeights(true);

    refreshButton = new QPushButton(tr("Refresh"), this);
    writeBackButton = new QPushButton(tr("Write back"), this);
    openFolderButton = new QPushButton(tr("Open folder"), this);
    writeBackButton->setToolTip(tr("Write the chosen save to the cartridge, as Write RAM does!"));
    openFolderButton->setToolTip(tr("Show the chosen game's folder, or the vault's!"));
    // push_export() turns the data of the current entry into the target; the visible text is never
    // parsed, so it can be translated.
    emulatorBox = new QComboBox(this);
    // The emulators' own names; the data is the name cartkit-cli --for takes.
    emulatorBox->addItem(QStringLiteral("Mednafen"), QStringLiteral("mednafen"));
    emulatorBox->addItem(QStringLiteral("ares"), QStringLiteral("ares"));
    emulatorBox->addItem(tr("Plain copy beside the ROM"), QStringLiteral("raw"));
    exportButton = new QPushButton(tr("Export for emulator…"), this);
    importButton = new QPushButton(tr("Import from emulator…"), this);
    exportButton->setToolTip(tr("Write the chosen save where the emulator looks for the game's save!"));
    importButton->setToolTip(tr("Copy an emulator's save into a save file for Write RAM!"));
    messageLabel = new QLabel(this);
    messageLabel->setTextFormat(Qt::PlainText);
    messageLabel->setWordWrap(true);
    messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The list the whole width, so that every column shows; the actions
    // below it, the vault's own in one row, the emulators' in the next.
    QHBoxLayout *vaultRow = new QHBoxLayout;
    vaultRow->addWidget(refreshButton);
    vaultRow->addWidget(writeBackButton);
    vaultRow->addWidget(openFolderButton);
    QHBoxLayout *emulatorRow = new QHBoxLayout;
    emulatorRow->addWidget(emulatorBox);
    emulatorRow->addWidget(exportButton);
    emulatorRow->addWidget(importButton);
    QVBoxLayout *pageLayout = new QVBoxLayout;
    pageLayout->addWidget(folderLabel);
    pageLayout->addWidget(saveTree);
    pageLayout->addLayout(vaultRow);
    pageLayout->addLayout(emulatorRow);
    pageLayout->addWidget(messageLabel);
    setLayout(pageLayout);

    connect(refreshButton, &QPushButton::clicked, this, &TabVault::refresh);
    connect(writeBackButton, &QPushButton::clicked, this, &TabVault::push_write_back);
    connect(openFolderButton, &QPushButton::clicked, this, &TabVault::push_open_folder);
    connect(exportButton, &QPushButton::clicked, this, &TabVault::push_export);
    connect(importButton, &QPushButton::clicked, this, &TabVault::push_import);
    // Open folder, Import and Refresh need no save chosen, so updateButtons() leaves them alone.
    connect(saveTree, &QTreeWidget::itemSelectionChanged, this, &TabVault::updateButtons);
    // A save read keeps a copy and a save write a backup; any job's end
    // frees the device for a write back.
    for (QThread *job : workbench->jobs())
        connect(job, &QThread::finished, this, &TabVault::refresh);

    // Last, because refresh() fills the tree and sets the state of buttons created above.
    refresh();
}

// The widgets are children of this page and go with it; the opener is no QObject and has to be
// deleted by hand.
TabVault::~TabVault()
{
    delete folderOpener;
}

// The old opener is deleted before the new one is stored, so pass a fresh object made with new,
// not the one already installed.
void TabVault::setFolderOpener(FolderOpener *opener)
{
    delete folderOpener;
    folderOpener = opener ? opener : new DesktopFolderOpener;
}

// Reading again on each show picks up saves that reached the vault by another way than this
// window's jobs.
void TabVault::showEvent(QShowEvent *event)
{
    refresh();
    QWidget::showEvent(event);
}

// Rebuilds the whole tree and finds the chosen save again by its path, because its index shifts as
// soon as saves are added or removed before it.
void TabVault::refresh()
{
    // Must come before entries is replaced: the pointer refers into the old vector and dangles
    // afterwards, so only the path is carried over.
    const VaultEntry *chosen = chosenEntry();
    const QString chosenPath = chosen ? chosen->path : QString();
    entries = vault_entries();

    saveTree->clear();
    folderLabel->setText(tr("Folder: %1").arg(printable_file_name(save_vault_folder())));
    QTreeWidgetItem *gameItem = nullptr;
    QTreeWidgetItem *chosenItem = nullptr;
    for (int i = 0; i < int(entries.size()); ++i) {
        const VaultEntry &e = entries[i];
        // A new game item starts whenever the game differs from the previous entry's, so the saves
        // of one game must be adjacent. Entries of games A, A, B give two game items; A, B, A
        // would give three.
        if (!gameItem || gameItem->data(0, kGameRole).toString() != e.game) {
            gameItem = new QTreeWidgetItem(saveTree, {printable_file_name(e.game)});
            gameItem->setData(0, kEntryRole, kGameItem);
            gameItem->setData(0, kGameRole, e.game);
            // Takes effect only on an item already in a tree, which the constructor call with
            // saveTree has seen to.
            gameItem->setFirstColumnSpanned(true);
        }
        auto *item = new QTreeWidgetItem(gameItem, {vault_time_text(e), kind_text(e.kind), tr("%1 bytes").arg(e.size),
                                                    crc32_text(e.crc32)});
        // The index fits this reading of entries only; the tree and the vector have to be replaced
        // together.
        item->setData(0, kEntryRole, i);
        item->setData(0, kGameRole, e.game);
        item->setToolTip(0, printable_file_name(e.path));
        if (e.path == chosenPath)
            chosenItem = item;
    }
    // Enabled but not selectable, so the notice cannot be chosen as if it were a save.
    if (entries.empty())
        (new QTreeWidgetItem(saveTree, {tr("The save vault is empty.")}))->setFlags(Qt::ItemIsEnabled);
    // Before the columns are measured, since the rows of a collapsed game would not count towards
    // the width.
    saveTree->expandAll();
    for (int column = 0; column < saveTree->columnCount(); ++column)
        saveTree->resizeColumnToContents(column);
    for (int column = 0; column < saveTree->columnCount(); ++column)
        saveTree->resizeColumnToContents(column);
    if (chosenItem)
        saveTree->setCurrentItem(chosenItem);
    // Selecting an item updates the buttons by signal, but with nothing to select, or after a job
    // has merely ended, this call is what does it.
    updateButtons();
}

// The pointer refers into entries and holds until the next refresh(); don't keep it across a
// dialog, whose event loop may run one.
const VaultEntry *TabVault::chosenEntry() const
{
    const QList<QTreeWidgetItem *> chosen = saveTree->selectedItems();
    if (chosen.isEmpty())
        return nullptr;
    const QVariant index = chosen.first()->data(0, kEntryRole);
    // The validity test matters because toInt() on an item without data gives 0, which would pass
    // for the first save.
    if (!index.isValid() || index.toInt() == kGameItem)
        return nullptr;
    return &entries[size_t(index.toInt())];
}

QString TabVault::chosenGame() const
{
    const QList<QTreeWidgetItem *> chosen = saveTree->selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->data(0, kGameRole).toString();
}

void TabVault::updateButtons()
{
    // The workbench's hand-over would wait for a running job before it.
    writeBackButton->setEnabled(chosenEntry() && !workbench->jobRunning());
    // Depends on the selection alone, so a save can be exported while a job runs.
    exportButton->setEnabled(chosenEntry());
}

void TabVault::push_write_back()
{
    const VaultEntry *entry = chosenEntry();
    // Tested again here, because a job may have started since the button was last updated.
    if (!entry || workbench->jobRunning())
        return;
    // Its questions and its console lines belong to the workbench.
    emit handedToWorkbench();
    // A copy, because the workbench may ask questions first, and a refresh() during one replaces
    // entries.
    const VaultEntry save = *entry;
    workbench->writeVaultSave(save.path, save.game);
    // Greys the button out at once if a job has started; the refresh() at that job's end brings it
    // back.
    updateButtons();
}

void TabVault::push_open_folder()
{
    // With no game chosen, the vault's own folder is opened instead.
    const QString game = chosenGame();
    const QString folder = game.isEmpty() ? save_vault_folder() : vault_game_folder(game);
    // An empty vault has no folder yet; the user may want to put saves there.
    QDir().mkpath(folder);
    folderOpener->open(QUrl::fromLocalFile(folder));
}
