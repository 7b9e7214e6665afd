#pragma once

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QSettings;
class QVBoxLayout;

// The "Settings" box of the workbench: the cartridge's ROM size, save memory
// type and size, the burn type, a dump's reads and whether writes are
// verified.
class SettingWSC : public QGroupBox
{
    Q_OBJECT
public:
    explicit SettingWSC(QWidget *parent);

    // Choose the row holding bytes, if the list offers one; otherwise the
    // current choice stays.
    void selectRomSizeBytes(int bytes);
    void selectRamSizeBytes(int bytes);
    // The ROM size, save type and save size as they stand at start-up, so
    // that no transfer takes the sizes of a cartridge that is not known.
    void resetCartridgeSizes();
    // Takes settings (and owns it from now on): the burn type and the verify
    // choice are read from it now and written to it whenever the user
    // changes them. Without it nothing is kept between runs.
    void keepChoicesIn(QSettings *settings);

    QComboBox *romSizeBox;
    QComboBox *ramTypeBox;
    QComboBox *ramSizeBox;
    QComboBox *burnTypeBox;
    QComboBox *passesBox;  // a dump's reads of every bank
    QCheckBox *verifyBox;
    QLabel *romSizeLabel;
    QLabel *ramTypeLabel;
    QLabel *ramSizeLabel;
    QLabel *burnTypeLabel;
    QLabel *passesLabel;

public slots:
    void setRomSize(int index);
    void setRamSize(int index);
    void setRamType(int index);
    void setFlaType(int index);
    int getRomSize();
    int getRamSize();
    int getRamType();
    int getFlaType();
    // kAutoPasses, or the reads of every bank chosen.
    int getPasses();
    bool getCheckType();

private:
    int romSize;
    int ramType;
    int ramSize;
    int flaType;
    QSettings *kept = nullptr;
    QVBoxLayout *labelLayout;
    QVBoxLayout *boxLayout;
    QVBoxLayout *checkLayout;
    QHBoxLayout *rowLayout;
    QVBoxLayout *mainLayout;
};
