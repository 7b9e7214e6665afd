#include "ui/setting_wsc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QVBoxLayout>

#include "cart/settings_catalogue.h"
#include "jobs/read_passes.h"

namespace {

const QString kBurnTypeKey = QStringLiteral("panel/burnType");
const QString kVerifyKey = QStringLiteral("panel/verify");

void fill(QComboBox *box, const SettingTable &table)
{
    for (int i = 0; i < table.count; ++i)
        box->addItem(QString::fromLatin1(table.rows[i].label));
}

// The row at a list position, or null for a position the table lacks.
const SettingRow *row_at(const SettingTable &table, int index)
{
    return index >= 0 && index < table.count ? &table.rows[index] : nullptr;
}

}  // namespace

SettingWSC::SettingWSC(QWidget *parent) : QGroupBox(tr("Settings"), parent)
{
    labelLayout = new QVBoxLayout;
    boxLayout = new QVBoxLayout;
    checkLayout = new QVBoxLayout;
    rowLayout = new QHBoxLayout;
    mainLayout = new QVBoxLayout;

    romSizeLabel = new QLabel(tr("ROM SIZE:"), this);
    ramTypeLabel = new QLabel(tr("RAM TYPE:"), this);
    ramSizeLabel = new QLabel(tr("RAM SIZE:"), this);
    burnTypeLabel = new QLabel(tr("BURN TYPE:"), this);
    //: How many times a dump reads every bank.
    passesLabel = new QLabel(tr("DUMP READS:"), this);

    // Created in this order so that keyboard focus moves ROM size, RAM type,
    // RAM size, burn type, although the rows stand in another order.
    romSizeBox = new QComboBox(this);
    ramTypeBox = new QComboBox(this);
    ramSizeBox = new QComboBox(this);
    burnTypeBox = new QComboBox(this);
    passesBox = new QComboBox(this);
    verifyBox = new QCheckBox(tr("Verify the data after writing"), this);

    labelLayout->addWidget(romSizeLabel);
    labelLayout->addWidget(ramSizeLabel);
    labelLayout->addWidget(ramTypeLabel);
    labelLayout->addWidget(burnTypeLabel);
    labelLayout->addWidget(passesLabel);
    boxLayout->addWidget(romSizeBox);
    boxLayout->addWidget(ramSizeBox);
    boxLayout->addWidget(ramTypeBox);
    boxLayout->addWidget(burnTypeBox);
    boxLayout->addWidget(passesBox);
    checkLayout->addWidget(verifyBox);
    rowLayout->addLayout(labelLayout);
    rowLayout->addLayout(boxLayout);
    mainLayout->addLayout(rowLayout);
    mainLayout->addLayout(checkLayout);
    setLayout(mainLayout);

    fill(romSizeBox, romSizes);
    fill(ramTypeBox, ramTypes);
    resetCartridgeSizes();

    fill(burnTypeBox, burnTypes);
    burnTypeBox->setCurrentIndex(0);
    flaType = burnTypes.rows[0].value;

    // Not kept between runs: the safe choice comes back each time.
    //: A dump's reads: twice, or once when an installed DAT lists the image.
    passesBox->addItem(tr("auto"));
    for (int passes = 1; passes <= kMaxDumpPasses; ++passes)
        passesBox->addItem(QString::number(passes));
    passesBox->setCurrentIndex(0);

    // activated, not currentIndexChanged: only the user's picks change the
    // choice; the program's own index changes call no slot.
    connect(romSizeBox, QOverload<int>::of(&QComboBox::activated), this, &SettingWSC::setRomSize);
    connect(ramSizeBox, QOverload<int>::of(&QComboBox::activated), this, &SettingWSC::setRamSize);
    connect(ramTypeBox, QOverload<int>::of(&QComboBox::activated), this, &SettingWSC::setRamType);
    connect(burnTypeBox, QOverload<int>::of(&QComboBox::activated), this, &SettingWSC::setFlaType);
}

void SettingWSC::resetCartridgeSizes()
{
    romSizeBox->setCurrentIndex(0);
    romSize = romSizes.rows[0].value;
    ramTypeBox->setCurrentIndex(0);
    setRamType(0);
}

void SettingWSC::setRomSize(int index)
{
    if (const SettingRow *row = row_at(romSizes, index))
        romSize = row->value;
}

void SettingWSC::setRamSize(int index)
{
    const SettingRow *row = nullptr;
    if (ramType == 1)
        row = row_at(sramSizes, index);
    else if (ramType == 2)
        row = row_at(eepromSizes, index);
    // Under type none the list's single item stands for no row.
    if (row)
        ramSize = row->value;
}

void SettingWSC::setRamType(int index)
{
    ramType = index;
    ramSizeBox->clear();
    if (index == 0) {
        ramSizeBox->addItem(tr("NONE"));
        ramSizeBox->setCurrentIndex(0);
        ramSize = 0;
        return;
    }
    const SettingTable &sizes = index == 1 ? sramSizes : eepromSizes;
    fill(ramSizeBox, sizes);
    ramSizeBox->setCurrentIndex(0);
    ramSize = sizes.rows[0].value;
}

void SettingWSC::setFlaType(int index)
{
    if (const SettingRow *row = row_at(burnTypes, index)) {
        flaType = row->value;
        if (kept)
            kept->setValue(kBurnTypeKey, flaType);
    }
}

void SettingWSC::keepChoicesIn(QSettings *settings)
{
    delete kept;
    kept = settings;
    kept->setParent(this);
    // A value that is not in the list (an edited file) leaves the start-up choice.
    if (const SettingRow *row = find_row_by_value(burnTypes, kept->value(kBurnTypeKey, flaType).toInt())) {
        flaType = row->value;
        burnTypeBox->setCurrentIndex(row->index);
    }
    verifyBox->setChecked(kept->value(kVerifyKey, getCheckType()).toBool());
    connect(verifyBox, &QCheckBox::toggled, kept, [this](bool on) { kept->setValue(kVerifyKey, on); });
}

int SettingWSC::getRomSize()
{
    return romSize;
}

int SettingWSC::getRamSize()
{
    return ramSize;
}

int SettingWSC::getRamType()
{
    return ramType;
}

int SettingWSC::getFlaType()
{
    return flaType;
}

int SettingWSC::getPasses()
{
    return passesBox->currentIndex() <= 0 ? kAutoPasses : passesBox->currentIndex();
}

bool SettingWSC::getCheckType()
{
    return verifyBox->checkState() == Qt::Checked;
}

void SettingWSC::selectRomSizeBytes(int bytes)
{
    if (const SettingRow *row = find_row_by_value(romSizes, bytes)) {
        romSize = row->value;
        romSizeBox->setCurrentIndex(row->index);
    }
}

void SettingWSC::selectRamSizeBytes(int bytes)
{
    const SettingTable *sizes = ramType == 1 ? &sramSizes : ramType == 2 ? &eepromSizes : nullptr;
    if (!sizes)
        return;
    if (const SettingRow *row = find_row_by_value(*sizes, bytes)) {
        ramSize = row->value;
        ramSizeBox->setCurrentIndex(row->index);
    }
}
