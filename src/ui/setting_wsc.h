#pragma once

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The "Settings" box of the workbench: the cartridge's ROM size, save memory
// type and size, the burn type and whether writes are verified.
class SettingWSC : public QGroupBox
{
    Q_OBJECT
public:
    explicit SettingWSC(QWidget *parent);

    // Choose the row holding bytes, if the list offers one; otherwise the
    // current choice stays.
    void selectRomSizeBytes(int bytes);
    void selectRamSizeBytes(int bytes);

    QComboBox *romSizeBox;
    QComboBox *ramTypeBox;
    QComboBox *ramSizeBox;
    QComboBox *burnTypeBox;
    QCheckBox *verifyBox;
    QLabel *romSizeLabel;
    QLabel *ramTypeLabel;
    QLabel *ramSizeLabel;
    QLabel *burnTypeLabel;

public slots:
    void setRomSize(int index);
    void setRamSize(int index);
    void setRamType(int index);
    void setFlaType(int index);
    int getRomSize();
    int getRamSize();
    int getRamType();
    int getFlaType();
    bool getCheckType();

private:
    int romSize;
    int ramType;
    int ramSize;
    int flaType;
    QVBoxLayout *labelLayout;
    QVBoxLayout *boxLayout;
    QVBoxLayout *checkLayout;
    QHBoxLayout *rowLayout;
    QVBoxLayout *mainLayout;
};
