#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QVBoxLayout;

// The "About" page: product name, notice, web site and what the set does.
class TabAbout : public QWidget
{
    Q_OBJECT
public:
    explicit TabAbout(QWidget *parent);

    QVBoxLayout *pageLayout;
    QGroupBox *groupBox;
    QLabel *titleLabel;
    QLabel *noticeLabel;
    QLabel *descriptionLabel;
    QLabel *webLabel;
    QVBoxLayout *groupLayout;
};
